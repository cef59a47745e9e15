#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace Engine {
namespace {
Vector3 RandomDirection() {
    for (int tries = 0; tries < 8; ++tries) {
        const Vector3 v{Random::Range(-1.0F, 1.0F), Random::Range(-1.0F, 1.0F), Random::Range(-1.0F, 1.0F)};
        if (v.SqrMagnitude() > 0.01F) return v.Normalized();
    }
    return Vector3::Up();
}
}  // namespace

// The shake's path is fixed when it starts: a swing per step, each roughly opposite the last
// (turned by up to `randomness` degrees), scaled per axis by the strength and shrinking
// towards the end when fading out; the path starts and ends at no offset.
void TweenSystem::StartupShake(Data& t, Transform& tr) {
    t.startRotation = tr.LocalRotation();
    const detail::ShakeState& s = t.shake;
    const int steps = std::max(2, static_cast<int>(std::lround(static_cast<float>(s.vibrato) * t.duration)));
    std::vector<Vector3>& points = t.shake.points;
    points.clear();
    points.reserve(static_cast<std::size_t>(steps) + 1);
    points.push_back(Vector3::Zero());
    Vector3 direction = RandomDirection();
    for (int i = 1; i < steps; ++i) {
        const float turn = Random::Range(-s.randomness, s.randomness);
        direction = (Quaternion::AngleAxis(turn, RandomDirection()) * -direction).Normalized();
        const float amplitude = s.fadeOut ? 1.0F - static_cast<float>(i) / static_cast<float>(steps) : 1.0F;
        points.push_back(Vector3::Scale(direction, s.strength) * amplitude);
    }
    points.push_back(Vector3::Zero());
}

void TweenSystem::ApplyShake(Data& t, Transform& tr, float progress) {
    const std::vector<Vector3>& points = t.shake.points;
    if (points.size() < 2) return;
    const auto segments = static_cast<float>(points.size() - 1);
    const float at = std::clamp(progress, 0.0F, 1.0F) * segments;
    const std::size_t i = std::min(static_cast<std::size_t>(at), points.size() - 2);
    const Vector3 offset = Vector3::Lerp(points[i], points[i + 1], at - static_cast<float>(i));
    tr.SetLocalRotation(t.startRotation * Quaternion::Euler(offset));
}

}  // namespace Engine
