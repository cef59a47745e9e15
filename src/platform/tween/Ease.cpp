#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
constexpr float kBackOvershoot = 1.70158F;
}  // namespace

float Evaluate(Ease curve, float t) {
    t = std::clamp(t, 0.0F, 1.0F);
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.0F - t);
        case Ease::InBack:
            return t * t * ((kBackOvershoot + 1.0F) * t - kBackOvershoot);
        case Ease::OutBack: {
            const float u = t - 1.0F;
            return u * u * ((kBackOvershoot + 1.0F) * u + kBackOvershoot) + 1.0F;
        }
        case Ease::OutCirc: {
            const float u = t - 1.0F;
            return std::sqrt(std::max(0.0F, 1.0F - u * u));
        }
    }
    return t;
}

}  // namespace Engine
