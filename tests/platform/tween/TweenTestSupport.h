#pragma once
// A headless runtime with the tween system installed, past its first (zero-length) frame.

#include <cmath>

#include "platform/tween/TweenSystem.h"
#include "support/HeadlessRuntime.h"

namespace TweenTesting {

struct TweenFixture {
    TweenFixture() { rt.Frames(1); }
    void Seconds(double s) { rt.Frames(static_cast<int>(std::lround(s * 60.0))); }
    Engine::GameObject& Object(const char* name = "o") { return rt.World().CreateObject(name); }

    TestSupport::HeadlessRuntime rt{{}, {.Rendering = true, .Tweens = true}};
    Engine::TweenSystem& tweens = *rt.modules.Tweens;
};

inline float AngleBetween(Engine::Quaternion a, Engine::Quaternion b) { return Engine::Quaternion::Angle(a, b); }

}  // namespace TweenTesting
