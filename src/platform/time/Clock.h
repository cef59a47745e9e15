#pragma once
// Sources of real time for the frame loop: the wall clock when a person plays, and a
// virtual clock advanced by a fixed step per frame for headless runs and tests.

#include <chrono>
#include <cstdint>

namespace Engine {

class IClockSource {
public:
    virtual ~IClockSource() = default;
    // Seconds since the source was made.
    [[nodiscard]] virtual double Now() const = 0;
    // Called once per frame before Now is read; the virtual clock steps here.
    virtual void Advance() {}
    // Waits until `seconds` from the last frame start have passed (frame pacing); no-op when virtual.
    virtual void WaitUntil(double /*seconds*/) {}
};

class WallClock final : public IClockSource {
public:
    [[nodiscard]] double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }
    void WaitUntil(double seconds) override;

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

class VirtualClock final : public IClockSource {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : _step(step) {}
    [[nodiscard]] double Now() const override { return static_cast<double>(_frames) * _step; }
    void Advance() override { ++_frames; }
    [[nodiscard]] double Step() const { return _step; }

private:
    double _step;
    std::int64_t _frames = 0;
};

}  // namespace Engine
