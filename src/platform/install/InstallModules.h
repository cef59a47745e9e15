#pragma once
// The one way to put engine modules into a run: the application and every test rig name
// the modules they want in a ModuleSet and call InstallModules once, after the Runtime is
// made and before its assets load. Modules go in in a fixed order (rendering, physics,
// navigation, tweens, animation, behaviour trees, audio, web, the SDK layers, the widgets, then the window), which is
// also the order of their hooks within a frame phase. A new module adds its switch (and settings) here and its install
// call to InstallModules.
//
//   Engine::ModuleSet set;
//   set.Rendering = set.Physics = set.Tweens = true;
//   Engine::Modules modules = Engine::InstallModules(runtime, set);

#include <memory>
#include <optional>

#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/render/Graphics.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/web/WebSettings.h"

namespace Engine {

class AnimationSystem;
class AudioDevice;
class BehaviourTreeLibrary;
class ModuleHost;
class PhysicsSystem;
class RenderScene;
class TweenSystem;
class WebClient;
namespace Ui {
class UiSystem;
}

struct ModuleSet {
    bool Rendering = false;  // what there is to draw; headless runs want it too
    // A window that draws the render scene (implies Rendering); null Modules::Window when it cannot open.
    std::optional<GraphicsOptions> Window;
    bool Physics = false;
    // The layer settings; default: <assets>/settings/Physics.json, or every layer meets every layer.
    std::optional<PhysicsSettings> PhysicsLayers;
    bool Navigation = false;
    NavigationSystem::Settings NavigationSettings;
    bool Tweens = false;
    bool Animation = false;
    bool AnimationPoses = true;  // false: clips and their events run, bone poses are not written
    bool BehaviourTrees = false;
    bool Audio = false;  // the clips the build makes and those of the asset folder; silent headless
    // Web requests with these settings; none when absent.
    std::optional<WebSettings> Web;
    // The local analytics, attribution and advertising layers with these settings; none when absent.
    std::optional<SdkSettings> Sdks;
    // The screen widgets (layout, touches, text, pictures); the window draws them after the scene.
    bool Widgets = false;

    // The modules the gameplay needs: rendering, physics, navigation, tweens, animation and
    // behaviour trees (the window, audio and web aside).
    static ModuleSet Gameplay();
};

// What InstallModules put in; null where a module was not asked for.
struct Modules {
    RenderScene* Rendering = nullptr;
    std::unique_ptr<Graphics> Window;  // destroy it before the Runtime
    PhysicsSystem* Physics = nullptr;
    NavigationSystem* Navigation = nullptr;
    TweenSystem* Tweens = nullptr;
    AnimationSystem* Animation = nullptr;
    BehaviourTreeLibrary* BehaviourTrees = nullptr;
    AudioDevice* Audio = nullptr;
    WebClient* Web = nullptr;
    Ui::UiSystem* Widgets = nullptr;
};

Modules InstallModules(ModuleHost& host, const ModuleSet& set);

}  // namespace Engine
