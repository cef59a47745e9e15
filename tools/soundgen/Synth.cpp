#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace SoundGen {

Buffer::Buffer(double seconds, bool looping)
    : samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f), loop(looping) {}

void Buffer::Add(long index, float value) {
    const long n = Size();
    if (n == 0) return;
    if (loop) {
        index %= n;
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples[static_cast<std::size_t>(index)] += value;
}

float Noise::Next() {
    _state = _state * 1664525u + 1013904223u;
    return static_cast<float>(_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

OnePole::OnePole(double cutoff) : _a(1.0 - std::exp(-2.0 * kPi * cutoff / kRate)) {}

float OnePole::LowPass(float x) {
    _z += _a * (x - _z);
    return static_cast<float>(_z);
}

float Decay(double t, double attack, double t60) {
    if (t < 0.0) return 0.0f;
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    return static_cast<float>(rise * std::exp(-6.9077552789821 * t / t60));
}

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

namespace {
double ToneSample(const Tone& tone, double phase, double hz) {
    double sum = 0.0;
    for (int k = 1; k <= tone.harmonics; ++k) {
        if (tone.oddOnly && k % 2 == 0) continue;
        if (hz * k > 0.45 * kRate) break;
        sum += std::sin(phase * k) / std::pow(static_cast<double>(k), tone.rolloff);
    }
    return sum;
}
}  // namespace

void AddTone(Buffer& b, double start, const Tone& tone) {
    const long first = std::lround(start * kRate);
    const long count = std::lround(tone.length * kRate);
    const long releaseSamples = std::min<long>(count, kRate / 100);
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double hz = tone.hz;
        if (tone.glideTo > 0.0) hz = tone.hz * std::pow(tone.glideTo / tone.hz, t / tone.length);
        if (tone.vibratoHz > 0.0)
            hz *= std::pow(2.0, tone.vibratoDepth * std::sin(2 * kPi * tone.vibratoHz * t) / 12.0);
        phase += 2.0 * kPi * hz / kRate;
        float env = Decay(t, tone.attack, tone.t60);
        if (i > count - releaseSamples) env *= static_cast<float>(count - i) / static_cast<float>(releaseSamples);
        b.Add(first + i, tone.gain * env * static_cast<float>(ToneSample(tone, phase, hz)));
    }
}

void AddNoise(Buffer& b, double start, const NoiseBurst& burst) {
    const long first = std::lround(start * kRate);
    const long count = std::lround(burst.length * kRate);
    Noise noise(burst.seed);
    std::unique_ptr<OnePole> high = burst.lowCut > 0.0 ? std::make_unique<OnePole>(burst.lowCut) : nullptr;
    std::unique_ptr<OnePole> low = burst.highCut > 0.0 ? std::make_unique<OnePole>(burst.highCut) : nullptr;
    for (long i = 0; i < count; ++i) {
        float x = noise.Next();
        if (high) x = high->HighPass(x);
        if (low) x = low->LowPass(x);
        const double t = static_cast<double>(i) / kRate;
        b.Add(first + i, burst.gain * Decay(t, burst.attack, burst.t60) * x);
    }
}

void Finish(Buffer& b, float peak, bool fadeEnds) {
    if (b.samples.empty()) return;
    double mean = 0.0;
    for (float s : b.samples) mean += s;
    mean /= static_cast<double>(b.samples.size());
    float maxAbs = 0.0f;
    for (float& s : b.samples) {
        s -= static_cast<float>(mean);
        maxAbs = std::max(maxAbs, std::fabs(s));
    }
    if (maxAbs > 0.0f) {
        for (float& s : b.samples) s *= peak / maxAbs;
    }
    if (!fadeEnds) return;
    const int fade = std::min(b.Size() / 4, kRate / 500);
    for (int i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        b.samples[static_cast<std::size_t>(i)] *= g;
        b.samples[b.samples.size() - 1 - static_cast<std::size_t>(i)] *= g;
    }
}

namespace {
void Put32(std::FILE* f, std::uint32_t v) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(bytes, 1, 4, f);
}
void Put16(std::FILE* f, std::uint16_t v) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(bytes, 1, 2, f);
}
}  // namespace

bool WriteWav(const Buffer& b, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const auto dataBytes = static_cast<std::uint32_t>(b.samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono, as the mixer plays it, so that loading converts nothing
    Put32(f, kRate);
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    for (float s : b.samples) {
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))));
    }
    return std::fclose(f) == 0;
}

}  // namespace SoundGen
