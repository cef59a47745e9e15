#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

void Animator::Def::Read(const FieldReader& r) {
    r.Required("controller", Controller);
    r.Read("speed", Speed);
    if (!(Speed >= 0.0F)) r.Fail("speed", "must be 0 or more");
    File = r.File();
    Path = r.ObjectPath();
}

void Animator::Configure(const Def& d, TemplateContext& ctx) {
    const auto* system = ctx.Root().GetWorld().TryGetSystem<AnimationSystem>();
    const AnimatorController* controller = system != nullptr ? system->Library().FindController(d.Controller) : nullptr;
    if (controller == nullptr) {
        throw AssetError(d.File + ": object '" + d.Path + "': field 'controller': no animator controller named '" +
                         d.Controller + "'" + (system == nullptr ? " (animation is not installed)" : ""));
    }
    SetController(controller);
    SetSpeed(d.Speed);
}

void Animator::SetController(const AnimatorController* controller) {
    _controller = controller;
    ++_controllerSerial;
    _parameters.clear();
    _layers.clear();
    _bound = false;
    _posed = false;
    if (controller == nullptr) return;
    for (const AnimatorParameter& p : controller->Parameters()) _parameters.push_back(p.Default);
    _layers.reserve(controller->Layers().size());
    for (const AnimatorLayer& l : controller->Layers()) _layers.emplace_back(l);
}

int Animator::ParameterId(std::string_view name) const {
    return _controller != nullptr ? _controller->ParameterIndex(name) : -1;
}

int Animator::NamedParameter(std::string_view name) {
    const int id = ParameterId(name);
    if (id < 0 && FirstWarning(AnimationEventName::Hash(name))) {
        Log::Warning("animator on '" + gameObject().Path() + "': no parameter named '" + std::string(name) + "'");
    }
    return id;
}

bool Animator::ValidParameter(int id) const { return id >= 0 && static_cast<std::size_t>(id) < _parameters.size(); }

void Animator::SetFloat(int id, float value) {
    if (!ValidParameter(id) ||
        _controller->Parameters()[static_cast<std::size_t>(id)].Type != AnimatorParameterType::Float) {
        return;
    }
    _parameters[static_cast<std::size_t>(id)] = value;
}

void Animator::SetBool(int id, bool value) {
    if (!ValidParameter(id) ||
        _controller->Parameters()[static_cast<std::size_t>(id)].Type != AnimatorParameterType::Bool) {
        return;
    }
    _parameters[static_cast<std::size_t>(id)] = value ? 1.0F : 0.0F;
}

float Animator::GetFloat(int id) const { return ValidParameter(id) ? _parameters[static_cast<std::size_t>(id)] : 0.0F; }

bool Animator::GetBool(int id) const { return ValidParameter(id) && _parameters[static_cast<std::size_t>(id)] != 0.0F; }

void Animator::Play(std::string_view state, int layer, float crossfade) {
    if (layer < 0 || layer >= LayerCount()) return;
    const int index = _controller->StateIndex(layer, state);
    if (index < 0) {
        if (FirstWarning(AnimationEventName::Hash(state) ^ static_cast<std::uint64_t>(layer))) {
            Log::Warning("animator on '" + gameObject().Path() + "': no state named '" + std::string(state) + "'");
        }
        return;
    }
    _layers[static_cast<std::size_t>(layer)].Play(index, crossfade);
}

std::string_view Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const AnimatorLayerPlayer& p = _layers[static_cast<std::size_t>(layer)];
    return p.Layer().States[static_cast<std::size_t>(p.CurrentState())].Name;
}

double Animator::NormalizedTime(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[static_cast<std::size_t>(layer)].NormalizedTime() : 0.0;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[static_cast<std::size_t>(layer)].InTransition();
}

void Animator::Rebind() { _bound = false; }

void Animator::Bind() {
    _bound = true;
    const std::vector<std::string>& paths = _controller->BonePaths();
    _bones.assign(paths.size(), Bone{});
    _rest.assign(paths.size(), Quaternion::Identity());
    _result.assign(paths.size(), Quaternion::Identity());
    _scratch.Resize(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Transform* node = paths[i].empty() ? &transform() : transform().Find(paths[i]);
        if (node == nullptr) {
            if (FirstWarning(AnimationEventName::Hash(paths[i]))) {
                Log::Warning("animator on '" + gameObject().Path() + "': no bone at '" + paths[i] +
                             "'; its tracks are ignored");
            }
            continue;
        }
        _bones[i] = {node->Owner().Handle(), node};
        _rest[i] = node->LocalRotation();
    }
}

void Animator::Advance(float dt) {
    if (_controller == nullptr) return;
    if (!_bound) Bind();
    const float step = dt * _speed;
    if (step > 0.0F) {
        for (AnimatorLayerPlayer& layer : _layers) {
            // A handler may switch the animator off or give it another controller.
            if (!layer.Advance(step, _parameters, *this)) return;
        }
    } else if (_posed) {
        return;
    }
    if (_system != nullptr && !_system->PosesNeeded() && _posed) return;
    WritePose();
}

void Animator::WritePose() {
    std::copy(_rest.begin(), _rest.end(), _result.begin());
    for (const AnimatorLayerPlayer& layer : _layers) {
        layer.Evaluate(_parameters, _scratch);
        PoseOps::Overlay(_scratch.Out, layer.Layer().Weight, layer.Layer().BoneMask, _result);
    }
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i].Node != nullptr && _bones[i].Object) _bones[i].Node->SetLocalRotation(_result[i]);
    }
    _posed = true;
}

bool Animator::Deliver(const AnimationEvent& e, const AnimationClip& clip) {
    const std::uint32_t serial = _controllerSerial;
    for (GameObject* o = &gameObject(); o != nullptr; o = o->Parent()) {
        bool answered = false;
        // By index: a handler may add components to this object.
        // NOLINTNEXTLINE(modernize-loop-convert)
        for (std::size_t i = 0; i < o->Components().size(); ++i) {
            Component* c = o->Components()[i].get();
            if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            const auto* receiver = dynamic_cast<const IAnimationEventReceiver*>(c);
            if (receiver != nullptr && receiver->AnimationEvents().Dispatch(e)) answered = true;
        }
        if (answered) return IsActiveAndEnabled() && _controllerSerial == serial;
    }
    if (FirstWarning(e.Name.HashValue() ^ AnimationEventName::Hash(clip.Name()))) {
        Log::Warning("animation event '" + e.Name.Text() + "' of clip '" + clip.Name() + "' on '" +
                     gameObject().Path() + "' has no receiver");
    }
    return true;
}

bool Animator::FirstWarning(std::uint64_t key) {
    if (std::find(_warned.begin(), _warned.end(), key) != _warned.end()) return false;
    _warned.push_back(key);
    return true;
}

void Animator::OnEnable() {
    _system = GetWorld().TryGetSystem<AnimationSystem>();
    if (_system != nullptr) _system->Add(*this);
}

void Animator::OnDisable() {
    if (_system != nullptr) _system->Remove(*this);
    _system = nullptr;
}

}  // namespace Engine
