#pragma once
// Poses as the animator mixes them: for every bone of a controller, a local rotation and
// how much of it counts (0 when nothing animates the bone). Buffers are sized once per
// animator and reused every frame.

#include <cstdint>
#include <vector>

#include "platform/math/Quaternion.h"

namespace Engine {

struct AnimatorMotion;

struct BonePose {
    Quaternion Rotation;
    float Weight = 0.0F;
};

using Pose = std::vector<BonePose>;

namespace PoseOps {

void Clear(Pose& pose);
// The motion's clip at clip-local `time` into `out` (cleared first).
void Sample(const AnimatorMotion& motion, float time, Pose& out);
// `a` mixed toward `b` by `t` (0 = all a); a bone only one side animates keeps its rotation
// with the weight that side contributes.
void Blend(const Pose& a, const Pose& b, float t, Pose& out);
// Lays `layer` over `result` by `weight`, on the bones that `mask` lets through.
void Overlay(const Pose& layer, float weight, const std::vector<std::uint8_t>& mask, std::vector<Quaternion>& result);

}  // namespace PoseOps

}  // namespace Engine
