// Makes the game's sound clips: tamberlok_soundgen OUTPUT_FOLDER
// Writes one 16-bit WAV per effect and the two 30-second music loops.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace SoundGen {
namespace {

constexpr float kEffectPeak = 0.7f;
constexpr float kMusicPeak = 0.5f;

Buffer Footstep(int variant) {
    Buffer b(0.12);
    AddNoise(b, 0.0,
             {.highCut = 500.0 + 150.0 * variant,
              .attack = 0.002,
              .t60 = 0.07,
              .length = 0.1,
              .gain = 0.8f,
              .seed = static_cast<std::uint32_t>(11 + variant)});
    AddTone(b, 0.0, {.hz = 95.0 - 8.0 * variant, .glideTo = 55.0, .attack = 0.002, .t60 = 0.06, .length = 0.08});
    Finish(b, kEffectPeak * 0.8f, true);
    return b;
}

Buffer KnifeClash() {
    Buffer b(0.45);
    AddNoise(b, 0.0, {.lowCut = 3000.0, .attack = 0.0005, .t60 = 0.02, .length = 0.03, .gain = 0.6f, .seed = 5});
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    for (int blade = 0; blade < 2; ++blade) {
        const double base = blade == 0 ? 1480.0 : 1730.0;
        for (int i = 0; i < 4; ++i) {
            AddTone(b, 0.004 * blade,
                    {.hz = base * ratios[i],
                     .attack = 0.0005,
                     .t60 = 0.35 / (1.0 + i),
                     .length = 0.44,
                     .gain = 0.25f / static_cast<float>(1 + i)});
        }
    }
    Finish(b, kEffectPeak, true);
    return b;
}

Buffer KnifeHit(int variant) {
    Buffer b(0.2);
    AddNoise(b, 0.0,
             {.lowCut = 2500.0 + 700.0 * variant,
              .highCut = 9000.0,
              .attack = 0.015,
              .t60 = 0.05,
              .length = 0.06,
              .gain = 0.6f,
              .seed = static_cast<std::uint32_t>(21 + variant)});
    AddTone(b, 0.04, {.hz = 190.0 + 30.0 * variant, .glideTo = 120.0, .attack = 0.002, .t60 = 0.1, .length = 0.14});
    Finish(b, kEffectPeak, true);
    return b;
}

Buffer EnemyHit(int variant) {
    Buffer b(0.22);
    AddTone(b, 0.0,
            {.hz = 150.0 + 20.0 * variant,
             .glideTo = 55.0,
             .harmonics = 2,
             .attack = 0.002,
             .t60 = 0.16,
             .length = 0.2,
             .gain = 0.8f});
    AddNoise(b, 0.0,
             {.highCut = 1600.0,
              .attack = 0.001,
              .t60 = 0.04,
              .length = 0.05,
              .gain = 0.7f,
              .seed = static_cast<std::uint32_t>(31 + variant)});
    Finish(b, kEffectPeak, true);
    return b;
}

Buffer Coin() {
    Buffer b(0.36);
    const Tone first{.hz = NoteHz(83), .harmonics = 5, .rolloff = 1.6, .oddOnly = true, .t60 = 0.5, .length = 0.07};
    AddTone(b, 0.0, first);
    Tone second = first;
    second.hz = NoteHz(88);
    second.t60 = 0.3;
    second.length = 0.28;
    AddTone(b, 0.07, second);
    Finish(b, kEffectPeak * 0.8f, true);
    return b;
}

Buffer Bell(double seconds, const std::vector<std::pair<double, int>>& notes, double t60, float peak) {
    Buffer b(seconds);
    for (const auto& [at, midi] : notes) {
        AddTone(b, at,
                {.hz = NoteHz(midi),
                 .harmonics = 3,
                 .rolloff = 2.2,
                 .attack = 0.003,
                 .t60 = t60,
                 .length = seconds - at,
                 .gain = 0.4f});
    }
    Finish(b, peak, true);
    return b;
}

Buffer KillMessage() { return Bell(0.6, {{0.0, 72}, {0.07, 76}, {0.14, 79}, {0.21, 84}}, 0.45, kEffectPeak); }

Buffer SkinSwitch() {
    Buffer b(0.14);
    AddTone(b, 0.0, {.hz = 600.0, .glideTo = 1250.0, .harmonics = 2, .attack = 0.004, .t60 = 0.12, .length = 0.12});
    AddNoise(b, 0.0, {.lowCut = 4000.0, .t60 = 0.01, .length = 0.012, .gain = 0.3f, .seed = 41});
    Finish(b, kEffectPeak * 0.7f, true);
    return b;
}

Tone Brass(int midi, double length) {
    return {.hz = NoteHz(midi),
            .harmonics = 10,
            .rolloff = 1.5,
            .vibratoHz = 5.5,
            .vibratoDepth = 0.08,
            .attack = 0.02,
            .t60 = length * 2.5,
            .length = length,
            .gain = 0.2f};
}

Buffer GameStart() {
    Buffer b(1.1);
    AddTone(b, 0.0, Brass(67, 0.12));
    AddTone(b, 0.12, Brass(72, 0.12));
    AddTone(b, 0.24, Brass(76, 0.12));
    for (int midi : {72, 76, 79, 84}) AddTone(b, 0.36, Brass(midi, 0.72));
    Finish(b, kEffectPeak, true);
    return b;
}

Buffer WaveStart() {
    Buffer b(0.7);
    AddNoise(b, 0.0,
             {.lowCut = 800.0, .highCut = 5000.0, .attack = 0.25, .t60 = 0.5, .length = 0.3, .gain = 0.3f, .seed = 51});
    AddTone(b, 0.0,
            {.hz = 300.0, .glideTo = 900.0, .harmonics = 3, .attack = 0.2, .t60 = 1.0, .length = 0.3, .gain = 0.25f});
    for (int midi : {81, 88}) {
        AddTone(b, 0.28,
                {.hz = NoteHz(midi),
                 .harmonics = 3,
                 .rolloff = 2.2,
                 .attack = 0.003,
                 .t60 = 0.5,
                 .length = 0.42,
                 .gain = 0.35f});
    }
    Finish(b, kEffectPeak, true);
    return b;
}

Buffer Dead() {
    Buffer b(1.3);
    const int notes[] = {67, 63, 60, 55};
    for (int i = 0; i < 4; ++i) {
        const double length = i == 3 ? 0.7 : 0.2;
        Tone t{.hz = NoteHz(notes[i]),
               .harmonics = 6,
               .rolloff = 1.8,
               .attack = 0.01,
               .t60 = length * 2.0,
               .length = length,
               .gain = 0.3f};
        if (i == 3) {
            t.vibratoHz = 4.0;
            t.vibratoDepth = 0.25;
        }
        AddTone(b, 0.22 * i, t);
    }
    Finish(b, kEffectPeak, true);
    return b;
}

Buffer WaveComplete() {
    Buffer b(1.5);
    const int run[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        AddTone(b, 0.08 * i,
                {.hz = NoteHz(run[i]),
                 .harmonics = 3,
                 .rolloff = 2.0,
                 .attack = 0.003,
                 .t60 = 0.4,
                 .length = 0.3,
                 .gain = 0.3f});
    }
    for (int midi : {72, 76, 79, 84}) AddTone(b, 0.42, Brass(midi, 1.05));
    Finish(b, kEffectPeak, true);
    return b;
}

// 12 bars at 96 beats a minute: a calm loop of four seventh chords.
Buffer MenuMusic() {
    constexpr double beat = 60.0 / 96.0;
    constexpr double bar = 4 * beat;
    Buffer b(12 * bar, true);
    const std::vector<std::vector<int>> chords = {
        {60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67}};
    const int arp[] = {0, 1, 2, 3, 2, 1, 0, 1};
    const int melody[] = {76, 79, 74, 72, 72, 76, 71, 67, 69, 72, 67, 64, 67, 71, 74, 79};
    for (int barIndex = 0; barIndex < 12; ++barIndex) {
        const std::vector<int>& chord = chords[static_cast<std::size_t>(barIndex % 4)];
        const double t0 = barIndex * bar;
        for (int note : chord) {
            AddTone(b, t0,
                    {.hz = NoteHz(note),
                     .harmonics = 3,
                     .rolloff = 2.0,
                     .vibratoHz = 4.5,
                     .vibratoDepth = 0.06,
                     .attack = 0.6,
                     .t60 = 8.0,
                     .length = bar + 0.4,
                     .gain = 0.05f});
        }
        for (int i = 0; i < 8; ++i) {
            AddTone(b, t0 + i * beat / 2,
                    {.hz = NoteHz(chord[static_cast<std::size_t>(arp[i])] + 12),
                     .harmonics = 4,
                     .rolloff = 1.8,
                     .attack = 0.003,
                     .t60 = 0.8,
                     .length = 0.6,
                     .gain = 0.1f});
            if (i % 2 == 1) {
                AddNoise(b, t0 + i * beat / 2,
                         {.lowCut = 6000.0,
                          .attack = 0.004,
                          .t60 = 0.05,
                          .length = 0.06,
                          .gain = 0.05f,
                          .seed = static_cast<std::uint32_t>(100 + i)});
            }
        }
        for (int i : {0, 2}) {
            AddTone(b, t0 + i * beat,
                    {.hz = NoteHz(chord[0] - 12),
                     .harmonics = 3,
                     .rolloff = 1.5,
                     .attack = 0.01,
                     .t60 = 1.6,
                     .length = 1.2,
                     .gain = 0.2f});
        }
        if (barIndex >= 4) {
            for (int i = 0; i < 4; i += 2) {
                const int note = melody[static_cast<std::size_t>(((barIndex - 4) * 2 + i / 2) % 16)];
                AddTone(b, t0 + i * beat,
                        {.hz = NoteHz(note + 12),
                         .harmonics = 3,
                         .rolloff = 2.4,
                         .attack = 0.003,
                         .t60 = 1.2,
                         .length = 1.1,
                         .gain = 0.09f});
            }
        }
    }
    Finish(b, kMusicPeak, false);
    return b;
}

void MatchDrums(Buffer& b, double t0, double beat, int barIndex) {
    for (int i = 0; i < 4; ++i) {
        const double t = t0 + i * beat;
        AddTone(b, t, {.hz = 115.0, .glideTo = 45.0, .attack = 0.001, .t60 = 0.25, .length = 0.25, .gain = 0.55f});
        if (i % 2 == 1) {
            AddNoise(b, t,
                     {.lowCut = 1500.0,
                      .highCut = 8000.0,
                      .attack = 0.001,
                      .t60 = 0.15,
                      .length = 0.18,
                      .gain = 0.2f,
                      .seed = static_cast<std::uint32_t>(200 + barIndex * 4 + i)});
            AddTone(b, t, {.hz = 200.0, .glideTo = 160.0, .attack = 0.001, .t60 = 0.08, .length = 0.1, .gain = 0.15f});
        }
        for (int h = 0; h < 2; ++h) {
            AddNoise(b, t + h * beat / 2,
                     {.lowCut = 7000.0,
                      .attack = 0.001,
                      .t60 = 0.04,
                      .length = 0.05,
                      .gain = h == 1 ? 0.1f : 0.07f,
                      .seed = static_cast<std::uint32_t>(300 + barIndex * 8 + i * 2 + h)});
        }
    }
}

// 16 bars at 128 beats a minute: drums, a driving bass, chord pads and a lead riff that
// comes in after four bars.
Buffer MatchMusic() {
    constexpr double beat = 60.0 / 128.0;
    constexpr double bar = 4 * beat;
    Buffer b(16 * bar, true);
    const std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
    const int riff[16] = {69, -1, 72, 74, 76, -1, 74, 72, 69, -1, 67, 69, 72, -1, 69, -1};
    for (int barIndex = 0; barIndex < 16; ++barIndex) {
        const std::vector<int>& chord = chords[static_cast<std::size_t>(barIndex % 4)];
        const double t0 = barIndex * bar;
        MatchDrums(b, t0, beat, barIndex);
        for (int i = 0; i < 8; ++i) {
            const int note = chord[0] - 24 + (i == 3 || i == 7 ? 12 : 0);
            AddTone(b, t0 + i * beat / 2,
                    {.hz = NoteHz(note),
                     .harmonics = 6,
                     .rolloff = 1.2,
                     .attack = 0.003,
                     .t60 = 0.35,
                     .length = 0.22,
                     .gain = 0.2f});
        }
        for (int note : chord) {
            AddTone(b, t0,
                    {.hz = NoteHz(note),
                     .harmonics = 4,
                     .rolloff = 1.8,
                     .attack = 0.05,
                     .t60 = 3.0,
                     .length = bar,
                     .gain = 0.04f});
        }
        if (barIndex < 4) continue;
        for (int i = 0; i < 8; ++i) {
            const int note = riff[(barIndex % 2) * 8 + i];
            if (note < 0) continue;
            AddTone(b, t0 + i * beat / 2,
                    {.hz = NoteHz(note + (barIndex >= 12 ? 12 : 0)),
                     .harmonics = 7,
                     .rolloff = 1.0,
                     .oddOnly = true,
                     .attack = 0.005,
                     .t60 = 0.45,
                     .length = 0.2,
                     .gain = 0.07f});
        }
    }
    Finish(b, kMusicPeak, false);
    return b;
}

struct Clip {
    const char* file;
    std::function<Buffer()> make;
};

}  // namespace
}  // namespace SoundGen

int main(int argc, char** argv) {
    using namespace SoundGen;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tamberlok_soundgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<Clip> clips = {
        {"footstep_1.wav", [] { return Footstep(0); }},
        {"footstep_2.wav", [] { return Footstep(1); }},
        {"footstep_3.wav", [] { return Footstep(2); }},
        {"knife_clash.wav", KnifeClash},
        {"knife_hit_1.wav", [] { return KnifeHit(0); }},
        {"knife_hit_2.wav", [] { return KnifeHit(1); }},
        {"enemy_hit_1.wav", [] { return EnemyHit(0); }},
        {"enemy_hit_2.wav", [] { return EnemyHit(1); }},
        {"coin.wav", Coin},
        {"kill_msg.wav", KillMessage},
        {"skin_switch.wav", SkinSwitch},
        {"game_start.wav", GameStart},
        {"wave_start.wav", WaveStart},
        {"dead.wav", Dead},
        {"wave_complete.wav", WaveComplete},
        {"music_menu.wav", MenuMusic},
        {"music_match.wav", MatchMusic},
    };
    for (const Clip& clip : clips) {
        const std::string path = folder + "/" + clip.file;
        if (!WriteWav(clip.make(), path)) {
            std::fprintf(stderr, "tamberlok_soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
