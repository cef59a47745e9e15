#pragma once
// What an engine module installs itself into: the scene world, the clocks, input, the
// component and template registries, the application scope and the frame phases. The
// Runtime is the host of a run; the modules (physics, navigation, tweens, animation,
// behaviour trees, rendering) know it only through this seam, so none of them depends on
// the frame loop and the frame loop depends on none of them.

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class Container;
class ComponentRegistry;
class IInputSource;
class Input;
class TemplateLibrary;
class Time;
class Timers;
class World;

enum class FramePhase {
    AfterInput,  // after input and scene loads, before physics
    Fixed,       // once per physics step; read Time::kFixedStep
    AfterFixed,  // once per frame after all physics steps
    Update,      // after the components' per-frame steps
    Animate,     // animation and tweens
    LateUpdate,  // after the components' after-all-per-frame steps
    Render,
    EndOfFrame,  // after destruction
};

struct RuntimeOptions {
    bool headless = true;
    std::string assetsDir = "assets";
    std::string dataDir;
    int maxFixedStepsPerFrame = 5;
};

class ModuleHost {
public:
    ModuleHost() = default;
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;
    virtual ~ModuleHost() = default;

    [[nodiscard]] virtual const RuntimeOptions& Options() const = 0;
    [[nodiscard]] virtual World& GetWorld() = 0;
    [[nodiscard]] virtual Engine::Time& Time() = 0;
    [[nodiscard]] virtual Engine::Timers& Timers() = 0;
    [[nodiscard]] virtual Engine::Input& Input() = 0;
    [[nodiscard]] virtual ComponentRegistry& Components() = 0;
    [[nodiscard]] virtual TemplateLibrary& Templates() = 0;
    [[nodiscard]] virtual Container& AppScope() = 0;

    virtual void SetInputSource(std::unique_ptr<IInputSource> source) = 0;
    virtual IInputSource* InputSource() = 0;
    // Adds a hook to a frame phase; hooks of one phase run in the order they were added.
    virtual void On(FramePhase phase, std::function<void()> hook) = 0;
};

}  // namespace Engine
