#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/anim/Ragdoll.h"
#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace Engine {

void AnimationSystem::Add(Animator& a) {
    a._systemSlot = static_cast<int>(_animators.size());
    _animators.push_back(&a);
}

void AnimationSystem::Remove(Animator& a) {
    if (a._systemSlot < 0) return;
    const auto slot = static_cast<std::size_t>(a._systemSlot);
    a._systemSlot = -1;
    if (_stepping) {
        // The step walks the list by index: leave a hole and close it afterwards.
        _animators[slot] = nullptr;
        ++_holes;
        return;
    }
    _animators[slot] = _animators.back();
    _animators[slot]->_systemSlot = static_cast<int>(slot);
    _animators.pop_back();
}

void AnimationSystem::Step() {
    const float dt = _time.DeltaTime();
    _stepping = true;
    // Animators enabled during the step start with the next one.
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Animator* a = _animators[i]) a->Advance(dt);
    }
    _stepping = false;
    if (_holes > 0) Compact();
}

void AnimationSystem::Compact() {
    _animators.erase(std::remove(_animators.begin(), _animators.end(), nullptr), _animators.end());
    for (std::size_t i = 0; i < _animators.size(); ++i) _animators[i]->_systemSlot = static_cast<int>(i);
    _holes = 0;
}

void AnimationSystem::AddRagdoll(Ragdoll& r) {
    r._systemSlot = static_cast<int>(_ragdolls.size());
    _ragdolls.push_back(&r);
}

void AnimationSystem::RemoveRagdoll(Ragdoll& r) {
    if (r._systemSlot < 0) return;
    const auto slot = static_cast<std::size_t>(r._systemSlot);
    r._systemSlot = -1;
    _ragdolls[slot] = _ragdolls.back();
    _ragdolls[slot]->_systemSlot = static_cast<int>(slot);
    _ragdolls.pop_back();
}

void AnimationSystem::StepRagdolls() {
    const auto dt = static_cast<float>(Time::kFixedStep);
    for (Ragdoll* r : _ragdolls) r->SolveJoints(dt);
}

AnimationSystem& InstallAnimation(ModuleHost& host) {
    auto system = std::make_shared<AnimationSystem>(host.Time());
    AnimationSystem& ref = *system;
    ref.Library().LoadFolder(host.Options().assetsDir + "/anim");
    host.AppScope().BindInstance(std::move(system));
    host.GetWorld().SetSystem<AnimationSystem>(&ref);
    host.Components().Register<Animator>("Animator");
    host.Components().Register<Ragdoll>("Ragdoll");
    host.On(FramePhase::Animate, [&ref] { ref.Step(); });
    host.On(FramePhase::Fixed, [&ref] { ref.StepRagdolls(); });
    return ref;
}

}  // namespace Engine
