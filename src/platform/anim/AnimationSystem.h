#pragma once
// Runs every enabled animator once a frame, in the animation phase, on scaled game time,
// and the joints of every enabled ragdoll after each physics step; holds the library of
// clips and controllers the animators play.

#include <cstddef>
#include <vector>

#include "platform/anim/AnimationLibrary.h"

namespace Engine {

class Animator;
class Ragdoll;
class ModuleHost;
class Time;

class AnimationSystem {
public:
    explicit AnimationSystem(const Time& time) : _time(time) {}
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    [[nodiscard]] AnimationLibrary& Library() { return _library; }
    [[nodiscard]] const AnimationLibrary& Library() const { return _library; }

    // Advances every enabled animator by this frame's game time.
    void Step();
    [[nodiscard]] std::size_t AnimatorCount() const { return _animators.size() - _holes; }
    // Solves the joints of every enabled ragdoll for one fixed step.
    void StepRagdolls();
    [[nodiscard]] std::size_t RagdollCount() const { return _ragdolls.size(); }
    // Whether animators write their poses to the bones. A run that draws nothing can turn
    // this off: clips still advance and their events still fire, bones keep their pose.
    void SetPosesNeeded(bool needed) { _posesNeeded = needed; }
    [[nodiscard]] bool PosesNeeded() const { return _posesNeeded; }

private:
    friend class Animator;
    friend class Ragdoll;
    void Add(Animator& a);
    void Remove(Animator& a);
    void Compact();
    void AddRagdoll(Ragdoll& r);
    void RemoveRagdoll(Ragdoll& r);

    const Time& _time;
    AnimationLibrary _library;
    std::vector<Animator*> _animators;
    std::vector<Ragdoll*> _ragdolls;
    std::size_t _holes = 0;  // entries emptied while stepping
    bool _stepping = false;
    bool _posesNeeded = true;
};

// Makes the runtime's animation system: reads assets/anim, registers the "Animator" and
// "Ragdoll" components, binds the system in the application scope and as the world's
// AnimationSystem, and steps it in the animation phase of every frame and its ragdolls in
// the fixed phase. Call it before the runtime loads its templates.
AnimationSystem& InstallAnimation(ModuleHost& host);

}  // namespace Engine
