/*
 * Turns the parsed JSON of a controller into tables that refer to each other by index, checking
 * every cross-reference on the way. The order of reading matters: parameters come first because
 * blends and conditions look them up, and each layer's states come before its default and
 * transitions. Reading a clip's motion appends bones to one list shared by all layers, so masks,
 * which hold one entry per bone, are filled in a second pass over the layers. Checks report
 * through Fail and the lines after them use the checked value at once, so the code relies on Fail
 * throwing.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

namespace {

// Matches whole path segments, not bare prefixes: the root "Hips/Spine" covers "Hips/Spine" and
// "Hips/Spine/Chest", but not "Hips/Spine2", whose next character is not a slash. An empty root
// covers every bone.
bool UnderPath(const std::string& bone, const std::string& root) {
    if (root.empty()) return true;
    if (bone.size() < root.size() || bone.compare(0, root.size(), root) != 0) return false;
    return bone.size() == root.size() || bone[root.size()] == '/';
}

// Linear, case-sensitive search that returns the first match, or -1. The duplicate checks of the
// readers rest on it: they search the list before the new item is added.
template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

std::unique_ptr<AnimatorController> AnimatorController::Read(const FieldReader& r, std::string name,
                                                             const ClipLookup& clips) {
    auto c = std::make_unique<AnimatorController>();
    c->_name = std::move(name);
    c->ReadParameters(r);
    const std::vector<FieldReader> layers = r.ObjectArray("layers");
    if (layers.empty()) r.Fail("layers", "needs at least one layer");
    // Each call appends exactly one layer, in file order, so layers[i] and _layers[i] describe the
    // same layer when the masks are read.
    for (const FieldReader& l : layers) c->ReadLayer(l, clips);
    // Masks can only be laid out once every clip has added its bones.
    for (std::size_t i = 0; i < layers.size(); ++i) c->ReadMask(layers[i], c->_layers[i]);
    r.Finish();
    return c;
}

void AnimatorController::ReadParameters(const FieldReader& r) {
    for (const FieldReader& p : r.ObjectArray("parameters")) {
        AnimatorParameter param;
        p.Required("name", param.Name);
        if (param.Name.empty()) p.Fail("name", "must not be empty");
        if (ParameterIndex(param.Name) >= 0) p.Fail("name", "parameter '" + param.Name + "' is declared twice");
        std::string type;
        p.Required("type", type);
        if (type == "float") {
            param.Type = AnimatorParameterType::Float;
            p.Read("default", param.Default);
        } else if (type == "bool") {
            param.Type = AnimatorParameterType::Bool;
            bool value = false;
            p.Read("default", value);
            // Bools are kept as 0 or 1 in the same float field, so one float array can hold the
            // values of both types and a bool condition only has to compare with 0.
            param.Default = value ? 1.0F : 0.0F;
        } else {
            p.Fail("type", "expected \"float\" or \"bool\", found \"" + type + "\"");
        }
        p.Finish();
        _parameters.push_back(std::move(param));
    }
}

void AnimatorController::ReadLayer(const FieldReader& r, const ClipLookup& clips) {
    AnimatorLayer layer;
    r.Required("name", layer.Name);
    if (LayerIndex(layer.Name) >= 0) r.Fail("name", "layer '" + layer.Name + "' is declared twice");
    r.Read("weight", layer.Weight);
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(layer.Weight >= 0.0F && layer.Weight <= 1.0F)) r.Fail("weight", "must lie between 0 and 1");
    const std::vector<FieldReader> states = r.ObjectArray("states");
    if (states.empty()) r.Fail("states", "needs at least one state");
    for (const FieldReader& s : states) {
        AnimatorState state = ReadState(s, clips);
        if (IndexByName(layer.States, state.Name) >= 0) s.Fail("name", "state '" + state.Name + "' is declared twice");
        layer.States.push_back(std::move(state));
    }
    // Without a "default" the layer keeps DefaultState 0, the first state in the file.
    if (r.Has("default")) {
        std::string def;
        r.Read("default", def);
        layer.DefaultState = IndexByName(layer.States, def);
        if (layer.DefaultState < 0) r.Fail("default", "no state named '" + def + "' in this layer");
    }
    // All states of the layer are in place by now, so a transition may name any of them wherever
    // it stands in the list.
    for (const FieldReader& t : r.ObjectArray("transitions")) layer.Transitions.push_back(ReadTransition(t, layer));
    // ReadMask reads this field later from the same reader and calls Finish on it then, which is
    // why Finish is not called here.
    r.Skip("mask");
    _layers.push_back(std::move(layer));
}

// Produces one of three shapes: no motions (an empty state), one motion with BlendParameter -1, or
// a blend with a valid float parameter and at least one motion. The layer player tells them apart
// by the number of motions and the blend parameter.
AnimatorState AnimatorController::ReadState(const FieldReader& r, const ClipLookup& clips) {
    AnimatorState s;
    r.Required("name", s.Name);
    r.Read("speed", s.Speed);
    if (!std::isfinite(s.Speed) || s.Speed < 0.0F) r.Fail("speed", "must be 0 or more");
    const bool blend = r.Has("blend");
    if (blend && r.Has("clip")) r.Fail("clip", "a state plays either one clip or a blend, not both");
    if (!blend) {
        if (r.Has("motions")) r.Fail("motions", "needs \"blend\", the float parameter that blends them");
        if (r.Has("clip")) s.Motions.push_back(ReadMotion(r, "clip", clips));
        r.Finish();
        return s;
    }
    std::string param;
    r.Read("blend", param);
    s.BlendParameter = ParameterIndex(param);
    if (s.BlendParameter < 0) r.Fail("blend", "no parameter named '" + param + "'");
    if (_parameters[static_cast<std::size_t>(s.BlendParameter)].Type != AnimatorParameterType::Float) {
        r.Fail("blend", "parameter '" + param + "' is not a float");
    }
    const std::vector<FieldReader> motions = r.ObjectArray("motions");
    if (motions.empty()) r.Fail("motions", "a blend needs at least one motion");
    for (const FieldReader& m : motions) {
        AnimatorMotion motion = ReadMotion(m, "clip", clips);
        m.Required("threshold", motion.Threshold);
        // The player finds the two neighbours of the blend value by walking up this list and
        // divides by the gap between their thresholds. Equal neighbours would make that a division
        // by zero, so 0, 1, 1 fails at the third motion.
        if (!s.Motions.empty() && motion.Threshold <= s.Motions.back().Threshold) {
            m.Fail("threshold", "thresholds must increase from one motion to the next");
        }
        m.Finish();
        s.Motions.push_back(std::move(motion));
    }
    r.Finish();
    return s;
}

// Leaves Finish to the caller, which reads further fields from the same object. The clip is only
// pointed to, so it has to outlive the controller.
AnimatorMotion AnimatorController::ReadMotion(const FieldReader& r, std::string_view field, const ClipLookup& clips) {
    std::string clipName;
    r.Required(field, clipName);
    AnimatorMotion m;
    m.Clip = clips(clipName);
    if (m.Clip == nullptr) r.Fail(field, "no animation clip named '" + clipName + "'");
    // Keeps the order of the clip's tracks: TrackBones[i] is the bone that track i drives. Bones
    // met for the first time are added to the controller here.
    for (const BoneTrack& t : m.Clip->Tracks()) m.TrackBones.push_back(BoneIndex(t.BonePath));
    return m;
}

AnimatorTransition AnimatorController::ReadTransition(const FieldReader& r, const AnimatorLayer& layer) const {
    AnimatorTransition t;
    std::string from;
    std::string to;
    r.Required("from", from);
    r.Required("to", to);
    // For "*" the From field keeps its initial kAnyState.
    if (from != "*") {
        t.From = IndexByName(layer.States, from);
        if (t.From < 0) r.Fail("from", "no state named '" + from + "' in this layer");
    }
    t.To = IndexByName(layer.States, to);
    if (t.To < 0) r.Fail("to", "no state named '" + to + "' in this layer");
    for (const FieldReader& c : r.ObjectArray("conditions")) t.Conditions.push_back(ReadCondition(c));
    if (r.Has("exitTime")) {
        r.Read("exitTime", t.ExitTime);
        // Negative values are refused because a negative ExitTime is how a transition without one
        // is marked.
        if (!std::isfinite(t.ExitTime) || t.ExitTime < 0.0F) r.Fail("exitTime", "must be 0 or more");
    }
    // With neither, nothing would hold the transition back and it would start as soon as its
    // source state had played one step.
    if (t.Conditions.empty() && t.ExitTime < 0.0F) {
        r.Fail("conditions", "a transition needs conditions, an exit time or both");
    }
    r.Read("duration", t.Duration);
    if (!std::isfinite(t.Duration) || t.Duration < 0.0F) r.Fail("duration", "must be 0 or more seconds");
    r.Finish();
    return t;
}

AnimatorCondition AnimatorController::ReadCondition(const FieldReader& r) const {
    AnimatorCondition c;
    std::string param;
    r.Required("parameter", param);
    c.Parameter = ParameterIndex(param);
    if (c.Parameter < 0) r.Fail("parameter", "no parameter named '" + param + "'");
    // The parameter's type decides which fields are expected: "is" for a bool, a limit for a
    // float.
    if (_parameters[static_cast<std::size_t>(c.Parameter)].Type == AnimatorParameterType::Bool) {
        bool is = true;
        r.Required("is", is);
        c.Mode = is ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
    } else if (r.Has("above") == r.Has("below")) {
        // The two Has results are equal when both fields are given or neither is, and both cases
        // are refused.
        r.Fail("above", "a float condition needs exactly one of \"above\" and \"below\"");
    } else {
        c.Mode = r.Has("above") ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
        r.Read(c.Mode == AnimatorConditionMode::Greater ? "above" : "below", c.Threshold);
    }
    r.Finish();
    return c;
}

void AnimatorController::ReadMask(const FieldReader& r, AnimatorLayer& layer) const {
    // Without a mask all bones start at 1; with one they start at 0 and the listed roots switch
    // theirs on. With bones Hips, Hips/Spine, Hips/Spine/Chest and Hips/Leg, the mask "Hips/Spine"
    // gives 0, 1, 1, 0.
    layer.BoneMask.assign(_bonePaths.size(), r.Has("mask") ? 0 : 1);
    std::vector<std::string> roots;
    r.Read("mask", roots);
    for (const std::string& root : roots) {
        bool matched = false;
        for (std::size_t b = 0; b < _bonePaths.size(); ++b) {
            if (!UnderPath(_bonePaths[b], root)) continue;
            layer.BoneMask[b] = 1;
            matched = true;
        }
        if (!matched) r.Fail("mask", "'" + root + "' is no bone that a clip of this controller animates");
    }
    r.Finish();
}

// Finds the path or appends it. Entries are never moved or removed, so indices already stored in
// TrackBones stay valid while more clips are read.
int AnimatorController::BoneIndex(const std::string& path) {
    const auto it = std::find(_bonePaths.begin(), _bonePaths.end(), path);
    if (it != _bonePaths.end()) return static_cast<int>(it - _bonePaths.begin());
    _bonePaths.push_back(path);
    return static_cast<int>(_bonePaths.size()) - 1;
}

int AnimatorController::ParameterIndex(std::string_view name) const { return IndexByName(_parameters, name); }

int AnimatorController::LayerIndex(std::string_view name) const { return IndexByName(_layers, name); }

int AnimatorController::StateIndex(int layer, std::string_view name) const {
    // An out-of-range layer gives -1, the same answer as an unknown state name.
    if (layer < 0 || static_cast<std::size_t>(layer) >= _layers.size()) return -1;
    return IndexByName(_layers[static_cast<std::size_t>(layer)].States, name);
}

}  // namespace Engine
