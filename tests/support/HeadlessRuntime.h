#pragma once
// A headless engine on a virtual 1/60 s clock, for tests that run frames in process.

#include <cmath>
#include <memory>

#include "platform/engine/Runtime.h"

namespace TestSupport {

class HeadlessRuntime {
public:
    explicit HeadlessRuntime(Engine::RuntimeOptions options = {})
        : runtime(std::move(options), std::make_unique<Engine::VirtualClock>()) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame();
    }
    // Runs frames until `seconds` of real time have passed since the first frame.
    void RunFor(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

    Engine::World& World() { return runtime.GetWorld(); }
    Engine::Time& Time() { return runtime.Time(); }

    Engine::Runtime runtime;
};

}  // namespace TestSupport
