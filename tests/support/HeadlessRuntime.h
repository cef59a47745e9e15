#pragma once
// A headless engine on a virtual 1/60 s clock, for tests that run frames in process, with
// the engine modules a test asks for (by default the render scene that every run has).

#include <cmath>
#include <memory>

#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"

namespace TestSupport {

// The modules of a bare rig: the render scene alone.
inline Engine::ModuleSet RenderingOnly() { return Engine::ModuleSet{.Rendering = true}; }

class HeadlessRuntime {
public:
    explicit HeadlessRuntime(Engine::RuntimeOptions options = {}, const Engine::ModuleSet& set = RenderingOnly())
        : runtime(std::move(options), std::make_unique<Engine::VirtualClock>()),
          modules(Engine::InstallModules(runtime, set)) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame();
    }
    // Runs frames until `seconds` of real time have passed since the first frame.
    void RunFor(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

    Engine::World& World() { return runtime.GetWorld(); }
    Engine::Time& Time() { return runtime.Time(); }

    Engine::Runtime runtime;
    Engine::Modules modules;
};

}  // namespace TestSupport
