#include "platform/anim/AnimatorPose.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace Engine::PoseOps {

void Clear(Pose& pose) {
    for (BonePose& b : pose) b = BonePose{};
}

void Sample(const AnimatorMotion& motion, float time, Pose& out) {
    Clear(out);
    const std::vector<BoneTrack>& tracks = motion.Clip->Tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        out[static_cast<std::size_t>(motion.TrackBones[i])] = {AnimationClip::Sample(tracks[i], time), 1.0F};
    }
}

void Blend(const Pose& a, const Pose& b, float t, Pose& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float wa = a[i].Weight * (1.0F - t);
        const float wb = b[i].Weight * t;
        const float w = wa + wb;
        if (w <= 0.0F) {
            out[i] = BonePose{};
        } else if (a[i].Weight <= 0.0F) {
            out[i] = {b[i].Rotation, w};
        } else if (b[i].Weight <= 0.0F) {
            out[i] = {a[i].Rotation, w};
        } else {
            out[i] = {Quaternion::Slerp(a[i].Rotation, b[i].Rotation, wb / w), w};
        }
    }
}

void Overlay(const Pose& layer, float weight, const std::vector<std::uint8_t>& mask, std::vector<Quaternion>& result) {
    for (std::size_t i = 0; i < result.size(); ++i) {
        const float w = layer[i].Weight * weight;
        if (mask[i] == 0 || w <= 0.0F) continue;
        result[i] = w >= 1.0F ? layer[i].Rotation : Quaternion::Slerp(result[i], layer[i].Rotation, w);
    }
}

}  // namespace Engine::PoseOps
