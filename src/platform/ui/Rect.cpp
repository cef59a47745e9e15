#include "platform/ui/Rect.h"

#include <cmath>

namespace Engine::Ui {

Affine2 Affine2::Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12F) return {0, 0, 0, 0, 0, 0};
    const float inv = 1.0F / det;
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2 Affine2::Compose(Vector2 translation, float degrees, Vector2 scale) {
    constexpr float kRad = 0.017453292F;
    const float cs = degrees == 0.0F ? 1.0F : std::cos(degrees * kRad);
    const float sn = degrees == 0.0F ? 0.0F : std::sin(degrees * kRad);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

}  // namespace Engine::Ui
