#pragma once
// Frame time and the two clocks: game time, which advances by the scaled frame time and
// stands still at time scale 0, and real time since start, which the time scale never
// touches.

#include <cstdint>

namespace Engine {

enum class TimeKind { Game, Real };

class Time {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;
    static constexpr double kMaxDelta = 1.0 / 3.0;  // a long stall counts as this much

    // Starts a frame at real time `realNow` (seconds since start).
    void BeginFrame(double realNow);

    [[nodiscard]] float DeltaTime() const { return static_cast<float>(_deltaTime); }
    [[nodiscard]] float UnscaledDeltaTime() const { return static_cast<float>(_unscaledDelta); }
    [[nodiscard]] float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0F ? 0.0F : scale; }

    [[nodiscard]] double GameTime() const { return _gameTime; }
    [[nodiscard]] double RealTime() const { return _realTime; }
    [[nodiscard]] double Now(TimeKind kind) const { return kind == TimeKind::Game ? _gameTime : _realTime; }
    [[nodiscard]] double Delta(TimeKind kind) const { return kind == TimeKind::Game ? _deltaTime : _unscaledDelta; }
    [[nodiscard]] std::int64_t FrameCount() const { return _frameCount; }

    // Frames a second the loop is paced to; 0 or less (the default): the platform's own, 60.
    [[nodiscard]] int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

private:
    double _gameTime = 0.0;
    double _realTime = 0.0;
    double _deltaTime = 0.0;
    double _unscaledDelta = 0.0;
    float _timeScale = 1.0F;
    std::int64_t _frameCount = 0;
    int _targetFrameRate = -1;
    bool _started = false;
};

}  // namespace Engine
