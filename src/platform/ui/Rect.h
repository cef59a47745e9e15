#pragma once
// Small 2D types of the widget layer: an axis-aligned rectangle and a 2D affine transform.

#include "platform/math/Vector.h"

namespace Engine::Ui {

struct Rect {
    Vector2 min;
    Vector2 size;
    [[nodiscard]] Vector2 Max() const { return min + size; }
    [[nodiscard]] bool Contains(Vector2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// p' = (a * p.x + c * p.y + tx, b * p.x + d * p.y + ty)
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    [[nodiscard]] Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    [[nodiscard]] Affine2 Inverse() const;
    // Translation, then rotation by `degrees` counter-clockwise, then scale.
    static Affine2 Compose(Vector2 translation, float degrees, Vector2 scale);
    constexpr bool operator==(const Affine2&) const = default;
};

}  // namespace Engine::Ui
