#include "platform/time/Time.h"

#include <algorithm>
#include <thread>

#include "platform/time/Clock.h"

namespace Engine {

void Time::BeginFrame(double realNow) {
    const double raw = _started ? realNow - _realTime : 0.0;
    _started = true;
    _realTime = realNow;
    _unscaledDelta = std::clamp(raw, 0.0, kMaxDelta);
    _deltaTime = _unscaledDelta * static_cast<double>(_timeScale);
    _gameTime += _deltaTime;
    ++_frameCount;
}

void WallClock::WaitUntil(double seconds) {
    const double left = seconds - Now();
    if (left > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace Engine
