#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0F;
constexpr float kRad2Deg = 180.0F / std::numbers::pi_v<float>;

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0F);
    if (r < 0.0F) r += 360.0F;
    if (r >= 360.0F - 1e-4F) r = 0.0F;
    return r;
}
}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const Quaternion qx = AngleAxis(xDeg, Vector3::Right());
    const Quaternion qy = AngleAxis(yDeg, Vector3::Up());
    const Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    const float half = deg * kDeg2Rad * 0.5F;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-10F) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() < 1e-10F) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
    if (r.SqrMagnitude() < 1e-10F) r = Vector3::Right();
    const Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0F) {
        const float s = std::sqrt(trace + 1.0F) * 2.0F;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25F * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0F + m00 - m11 - m22) * 2.0F;
        q = {0.25F * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0F + m11 - m00 - m22) * 2.0F;
        q = {(m01 + m10) / s, 0.25F * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0F + m22 - m00 - m11) * 2.0F;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25F * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-10F) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0F, 1.0F));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosom < 0.0F) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0 = 1.0F - t;
    float s1 = t;
    if (cosom < 0.9995F) {
        const float omega = std::acos(cosom);
        const float sinom = std::sin(omega);
        s0 = std::sin((1.0F - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    }
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0F);
    return d > 1.0F - 1e-6F ? 0.0F : 2.0F * std::acos(d) * kRad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    const Quaternion q = Normalized();
    const float sinX = 2.0F * (q.w * q.x - q.y * q.z);
    float ex = 0.0F;
    float ey = 0.0F;
    float ez = 0.0F;
    if (std::fabs(sinX) > 0.99999F) {
        ex = std::copysign(90.0F, sinX);
        ey = std::atan2(-2.0F * (q.x * q.z - q.w * q.y), 1.0F - 2.0F * (q.y * q.y + q.z * q.z)) * kRad2Deg;
        ez = 0.0F;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0F * (q.x * q.z + q.w * q.y), 1.0F - 2.0F * (q.x * q.x + q.y * q.y)) * kRad2Deg;
        ez = std::atan2(2.0F * (q.x * q.y + q.w * q.z), 1.0F - 2.0F * (q.x * q.x + q.z * q.z)) * kRad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

}  // namespace Engine
