#pragma once
// What an animator plays: its parameters and its layers of states with the transitions
// between them. Read and checked once from JSON; every name in it (parameters, states,
// clips, bones) is turned into an index at load, so playing it looks nothing up by name.
//   { "parameters": [ { "name": "Speed", "type": "float", "default": 0 },
//                     { "name": "HitFlag", "type": "bool" } ],
//     "layers": [
//       { "name": "Base", "default": "Locomotion",
//         "states": [
//           { "name": "Locomotion", "blend": "Speed",
//             "motions": [ { "clip": "Idle", "threshold": 0 }, { "clip": "Walk", "threshold": 1 } ] },
//           { "name": "Hit", "clip": "KnifeHit", "speed": 1 } ],
//         "transitions": [
//           { "from": "*", "to": "Hit", "conditions": [ { "parameter": "HitFlag", "is": true } ], "duration": 0.1 },
//           { "from": "Hit", "to": "Locomotion", "exitTime": 1, "duration": 0.2 } ] },
//       { "name": "Arms", "weight": 1, "mask": ["Hips/Spine"], "states": [ ... ], "transitions": [ ... ] } ] }
// A state plays one clip, blends several by a float parameter ("blend" with "motions"), or
// is empty (leaves the bones to the layers below). "from": "*" is any state. A float
// condition is { "parameter": "Speed", "above": 0.1 } or "below". "exitTime" is in
// normalised time of the source state (1 = its end); "duration" is the crossfade in
// seconds. A layer's "mask" lists bone paths whose bones, with everything below them,
// the layer animates; without one it animates every bone. Later layers override earlier
// ones by their weight.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimationClip;
class FieldReader;

enum class AnimatorParameterType : std::uint8_t { Float, Bool };

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float Default = 0.0F;  // a bool's default is 0 or 1
};

// One clip of a state; in a blend, placed at its threshold of the blend parameter.
struct AnimatorMotion {
    const AnimationClip* Clip = nullptr;
    float Threshold = 0.0F;
    std::vector<int> TrackBones;  // for each track of the clip, the controller's bone index
};

struct AnimatorState {
    std::string Name;
    std::vector<AnimatorMotion> Motions;  // sorted by threshold
    int BlendParameter = -1;
    float Speed = 1.0F;
};

enum class AnimatorConditionMode : std::uint8_t { If, IfNot, Greater, Less };

struct AnimatorCondition {
    int Parameter = -1;
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0.0F;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int From = kAnyState;
    int To = 0;
    std::vector<AnimatorCondition> Conditions;
    float ExitTime = -1.0F;  // below 0: none
    float Duration = 0.0F;
};

struct AnimatorLayer {
    std::string Name;
    float Weight = 1.0F;
    int DefaultState = 0;
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;
    std::vector<std::uint8_t> BoneMask;  // per controller bone: 1 when this layer animates it
};

class AnimatorController {
public:
    using ClipLookup = std::function<const AnimationClip*(std::string_view)>;

    // Throws AssetError naming the file, the object and the field for anything malformed,
    // a clip that `clips` does not know included.
    static std::unique_ptr<AnimatorController> Read(const FieldReader& r, std::string name, const ClipLookup& clips);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    [[nodiscard]] const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    // Paths of every bone that a clip of this controller animates.
    [[nodiscard]] const std::vector<std::string>& BonePaths() const { return _bonePaths; }

    [[nodiscard]] int ParameterIndex(std::string_view name) const;
    [[nodiscard]] int LayerIndex(std::string_view name) const;
    [[nodiscard]] int StateIndex(int layer, std::string_view name) const;

private:
    void ReadParameters(const FieldReader& r);
    void ReadLayer(const FieldReader& r, const ClipLookup& clips);
    AnimatorState ReadState(const FieldReader& r, const ClipLookup& clips);
    AnimatorMotion ReadMotion(const FieldReader& r, std::string_view field, const ClipLookup& clips);
    AnimatorTransition ReadTransition(const FieldReader& r, const AnimatorLayer& layer) const;
    AnimatorCondition ReadCondition(const FieldReader& r) const;
    void ReadMask(const FieldReader& r, AnimatorLayer& layer) const;
    int BoneIndex(const std::string& path);

    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
    std::vector<std::string> _bonePaths;
};

}  // namespace Engine
