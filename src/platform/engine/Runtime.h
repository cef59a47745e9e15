#pragma once
// The engine as one object: the scene world, the clocks, input, the template and scene
// machinery, the application scope, and the frame loop. Each frame runs, in order:
//   input, scene loads that were asked for, physics steps (fixed 1/60 s of game time;
//   their notifications), timers and the container's ticks, the components' first-frame
//   and per-frame steps, animation and tweens, the after-all-per-frame steps, drawing,
//   and the destruction of what was destroyed during the frame.
// Engine modules (physics, navigation, tweens, rendering, ...) plug into the phases through
// the ModuleHost seam; platform/install puts them in.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/di/SignalBus.h"
#include "platform/host/ModuleHost.h"
#include "platform/input/Input.h"
#include "platform/loading/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/TemplateLibrary.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"

namespace Engine {

class Runtime final : public ModuleHost {
public:
    Runtime(RuntimeOptions options, std::unique_ptr<IClockSource> clock);
    ~Runtime() override;

    [[nodiscard]] const RuntimeOptions& Options() const override { return _options; }
    [[nodiscard]] World& GetWorld() override { return _world; }
    [[nodiscard]] Engine::Time& Time() override { return _time; }
    [[nodiscard]] Engine::Timers& Timers() override { return _timers; }
    [[nodiscard]] Engine::Input& Input() override { return _input; }
    [[nodiscard]] ComponentRegistry& Components() override { return _components; }
    [[nodiscard]] TemplateLibrary& Templates() override { return _templates; }
    [[nodiscard]] InstallerRegistry& Installers() { return _installers; }
    [[nodiscard]] SceneManager& Scenes() { return *_scenes; }
    [[nodiscard]] Container& AppScope() override { return *_appScope; }
    [[nodiscard]] SignalBus& AppBus() { return *_appBus; }
    [[nodiscard]] IClockSource& Clock() { return *_clock; }

    void SetInputSource(std::unique_ptr<IInputSource> source) override { _inputSource = std::move(source); }
    IInputSource* InputSource() override { return _inputSource.get(); }
    void On(FramePhase phase, std::function<void()> hook) override;

    // Reads the templates and the scene list from the asset folder (errors name the file).
    void LoadAssets();
    // Starts the application scope (eager services, then their Initialize).
    void StartApplication();
    // Runs one frame.
    void Frame();
    // Waits as the target frame rate asks, 60 a second when none is set (wall clock only).
    void Pace();
    // Ends the application scope and every scene; the quit notification goes out first.
    void Shutdown();
    [[nodiscard]] bool QuitRequested() const { return _input.QuitRequested(); }

private:
    void RunHooks(FramePhase phase);

    RuntimeOptions _options;
    std::unique_ptr<IClockSource> _clock;
    Engine::Time _time;
    Engine::Timers _timers{_time};
    Engine::Input _input;
    std::unique_ptr<IInputSource> _inputSource;
    std::vector<std::vector<std::function<void()>>> _hooks;
    World _world;
    ComponentRegistry _components;
    TemplateLibrary _templates{_world, _components};
    InstallerRegistry _installers;
    std::unique_ptr<Container> _appScope;
    SignalBus* _appBus = nullptr;
    std::unique_ptr<SceneManager> _scenes;
    double _fixedAccumulator = 0.0;
    double _frameStart = 0.0;
    bool _shutDown = false;
};

}  // namespace Engine
