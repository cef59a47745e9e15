#pragma once
// Unit quaternion rotations. Euler angles are in degrees and apply in the order
// z, then x, then y (roll, pitch, yaw), as the scene files and the game expect.

#include "platform/math/Vector.h"

namespace Engine {

struct Quaternion {
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 1.0F;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // Rotation whose forward is `forward` and whose up is as near `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Carries on past either end (t outside 0..1), for easing curves that overshoot.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static float Angle(Quaternion a, Quaternion b);

    [[nodiscard]] Vector3 EulerAngles() const;  // degrees in [0, 360)
    [[nodiscard]] Quaternion Inverse() const { return {-x, -y, -z, w}; }
    [[nodiscard]] Quaternion Normalized() const;

    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0F;
        return v + t * w + Vector3::Cross(u, t);
    }
};

}  // namespace Engine
