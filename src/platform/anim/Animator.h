#pragma once
// The animator: plays a controller on the bones below its object, driven by float and bool
// parameters, on scaled game time (it stands still at time scale 0), and sends the clips'
// events to the components that answer them (see AnimationEvent.h). Bones are the objects
// found by the clips' bone paths from the animator's object, looked up on its first frame
// of play (or by Rebind). Parameters are reached by id for per-frame use: resolve a name
// with ParameterId once. Switched off, it leaves the bones where they are (a ragdoll then
// takes them over).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorLayerPlayer.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Engine {

class AnimationSystem;
class AnimatorController;
class FieldReader;
class TemplateContext;
class Transform;

class Animator : public Component, private IAnimatorEventSink {
public:
    struct Def {
        std::string Controller;  // name of a controller in assets/anim/controllers
        float Speed = 1.0F;
        std::string File;  // where it was read, for messages
        std::string Path;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& d, TemplateContext& ctx);

    // Starts the controller from its default states with its default parameter values.
    void SetController(const AnimatorController* controller);
    [[nodiscard]] const AnimatorController* Controller() const { return _controller; }

    // The id of a parameter, or -1 when the controller has none of that name.
    [[nodiscard]] int ParameterId(std::string_view name) const;
    // Setters ignore an id of -1 and a parameter of the other type.
    void SetFloat(int id, float value);
    void SetBool(int id, bool value);
    [[nodiscard]] float GetFloat(int id) const;
    [[nodiscard]] bool GetBool(int id) const;
    // By name, for set-up code; an unknown name is ignored with one warning.
    void SetFloat(std::string_view name, float value) { SetFloat(NamedParameter(name), value); }
    void SetBool(std::string_view name, bool value) { SetBool(NamedParameter(name), value); }
    [[nodiscard]] float GetFloat(std::string_view name) const { return GetFloat(ParameterId(name)); }
    [[nodiscard]] bool GetBool(std::string_view name) const { return GetBool(ParameterId(name)); }

    // Playback rate of the whole animator (1 = as authored).
    [[nodiscard]] float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0.0F ? 0.0F : speed; }

    // Jumps to (or crossfades into) a state of a layer, as a transition would.
    void Play(std::string_view state, int layer = 0, float crossfade = 0.0F);
    [[nodiscard]] int LayerCount() const { return static_cast<int>(_layers.size()); }
    [[nodiscard]] std::string_view CurrentStateName(int layer = 0) const;
    [[nodiscard]] double NormalizedTime(int layer = 0) const;
    [[nodiscard]] bool IsInTransition(int layer = 0) const;

    // Looks the bones up again (after the bone objects were rebuilt).
    void Rebind();
    // Plays `dt` seconds of game time; the animation system calls it once a frame.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Bone {
        ObjectHandle Object;
        Transform* Node = nullptr;
    };

    bool Deliver(const AnimationEvent& e, const AnimationClip& clip) override;
    int NamedParameter(std::string_view name);
    [[nodiscard]] bool ValidParameter(int id) const;
    void Bind();
    void WritePose();
    // True the first time a warning of this key comes up on this animator.
    bool FirstWarning(std::uint64_t key);

    const AnimatorController* _controller = nullptr;
    std::vector<float> _parameters;
    std::vector<AnimatorLayerPlayer> _layers;
    std::vector<Bone> _bones;
    std::vector<Quaternion> _rest;
    std::vector<Quaternion> _result;
    LayerScratch _scratch;
    std::vector<std::uint64_t> _warned;   // keys of warnings already given
    std::uint32_t _controllerSerial = 0;  // lets an event handler's SetController stop the step
    float _speed = 1.0F;
    bool _bound = false;
    bool _posed = false;
    AnimationSystem* _system = nullptr;
    int _systemSlot = -1;
};

}  // namespace Engine
