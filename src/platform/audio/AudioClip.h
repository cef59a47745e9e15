#pragma once
// A sound clip decoded into the mixer's output format, shared by every player that plays
// it. Clips are loaded through the AudioDevice, which keeps one copy per file.

#include <memory>
#include <string>

namespace Engine {

class AudioClip {
public:
    struct Samples;
    AudioClip(std::string name, std::shared_ptr<Samples> samples, double seconds)
        : _name(std::move(name)), _samples(std::move(samples)), _seconds(seconds) {}

    // The path it was loaded from, relative to its asset folder.
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] double Seconds() const { return _seconds; }
    // The mixer's copy; empty when the game runs silently.
    [[nodiscard]] Samples* Data() const { return _samples.get(); }

private:
    std::string _name;
    std::shared_ptr<Samples> _samples;
    double _seconds;
};

}  // namespace Engine
