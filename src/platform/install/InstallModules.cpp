#include "platform/install/InstallModules.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/bt/BehaviourTreeLibrary.h"
#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/nav/InstallNavigation.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/render/InstallRendering.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/InstallSdks.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/WebClient.h"

namespace Engine {

ModuleSet ModuleSet::Gameplay() {
    ModuleSet set;
    set.Rendering = true;
    set.Physics = true;
    set.Navigation = true;
    set.Tweens = true;
    set.Animation = true;
    set.BehaviourTrees = true;
    return set;
}

Modules InstallModules(ModuleHost& host, const ModuleSet& set) {
    Modules m;
    if (set.Rendering || set.Window) m.Rendering = &InstallRendering(host);
    if (set.Physics) m.Physics = set.PhysicsLayers ? &InstallPhysics(host, *set.PhysicsLayers) : &InstallPhysics(host);
    if (set.Navigation) m.Navigation = &InstallNavigation(host, set.NavigationSettings);
    if (set.Tweens) m.Tweens = &InstallTweens(host);
    if (set.Animation) {
        m.Animation = &InstallAnimation(host);
        m.Animation->SetPosesNeeded(set.AnimationPoses);
    }
    if (set.BehaviourTrees) m.BehaviourTrees = &InstallBehaviourTrees(host);
    if (set.Audio) m.Audio = &InstallAudio(host, GeneratedAssetsFolder());
    if (set.Web) m.Web = &InstallWeb(host, *set.Web);
    if (set.Sdks) InstallSdks(host, *set.Sdks);
    if (set.Widgets) m.Widgets = &Ui::InstallUi(host);
    if (set.Widgets && set.Sdks) InstallAdOverlay(host, host.AppScope().Resolve<AdNetwork>());
    if (set.Window) m.Window = Graphics::Create(host, *set.Window);
    if (m.Window && m.Widgets != nullptr) m.Window->SetWidgetBatch(&m.Widgets->Batch());
    return m;
}

}  // namespace Engine
