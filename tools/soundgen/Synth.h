#pragma once
// A small offline synthesiser: mono float buffers at 44.1 kHz, a few oscillators, envelopes,
// one-pole filters and a WAV writer. Everything is deterministic, so the build makes the
// same clips on every machine.

#include <cstdint>
#include <string>
#include <vector>

namespace SoundGen {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

struct Buffer {
    std::vector<float> samples;
    bool loop = false;  // mixing past the end wraps to the start (seamless loops)

    explicit Buffer(double seconds, bool looping = false);
    [[nodiscard]] int Size() const { return static_cast<int>(samples.size()); }
    // Adds `value` at sample `index`, wrapping for loops and dropping past the end otherwise.
    void Add(long index, float value);
};

// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed) {}
    float Next();

private:
    std::uint32_t _state;
};

// A one-pole low-pass (cutoff in Hz); HighPass is the input minus the low-passed part.
class OnePole {
public:
    explicit OnePole(double cutoff);
    float LowPass(float x);
    float HighPass(float x) { return x - LowPass(x); }

private:
    double _a;
    double _z = 0.0;
};

// Exponential decay reaching 1/1000 after `t60` seconds, with a linear attack.
float Decay(double t, double attack, double t60);
double NoteHz(int midi);

// A tone made of harmonics with amplitudes 1/k^rolloff (odd ones only when `oddOnly`), kept
// below the Nyquist frequency. `hz` may glide: it is read per sample from `glideTo` over the
// note's length when glideTo > 0.
struct Tone {
    double hz = 440.0;
    double glideTo = 0.0;
    int harmonics = 1;
    double rolloff = 1.0;
    bool oddOnly = false;
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // in semitones
    double attack = 0.005;
    double t60 = 0.5;
    double length = 0.5;
    float gain = 0.5f;
};
void AddTone(Buffer& b, double start, const Tone& tone);

// Filtered noise with the decay envelope; `lowCut`/`highCut` in Hz (0 = no filter).
struct NoiseBurst {
    double lowCut = 0.0;
    double highCut = 0.0;
    double attack = 0.001;
    double t60 = 0.1;
    double length = 0.1;
    float gain = 0.5f;
    std::uint32_t seed = 1;
};
void AddNoise(Buffer& b, double start, const NoiseBurst& burst);

// Scales the buffer so that its peak is `peak`, after removing any offset; one-shots get a
// short fade at both ends so that they never click.
void Finish(Buffer& b, float peak, bool fadeEnds);
// Writes 16-bit mono PCM. Returns false when the file cannot be written.
bool WriteWav(const Buffer& b, const std::string& path);

}  // namespace SoundGen
