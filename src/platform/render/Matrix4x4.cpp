#include "platform/render/Matrix4x4.h"

#include <cmath>

namespace Engine {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const Vector3 x = rotation * Vector3{scale.x, 0, 0};
    const Vector3 y = rotation * Vector3{0, scale.y, 0};
    const Vector3 z = rotation * Vector3{0, 0, scale.z};
    Matrix4x4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0F / std::tan(fovYDeg * 0.5F * 0.017453292F);
    Matrix4x4 r;
    r.m.fill(0.0F);
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.At(2, 3) = -2.0F * farPlane * nearPlane / (farPlane - nearPlane);
    r.At(3, 2) = 1.0F;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float size, float aspect, float nearPlane, float farPlane) {
    Matrix4x4 r;
    r.At(0, 0) = 1.0F / (size * aspect);
    r.At(1, 1) = 1.0F / size;
    r.At(2, 2) = 2.0F / (farPlane - nearPlane);
    r.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::RigidInverse(Vector3 position, Quaternion rotation) {
    const Quaternion inv = rotation.Inverse();
    const Vector3 t = inv * (-position);
    const Vector3 x = inv * Vector3::Right();
    const Vector3 y = inv * Vector3::Up();
    const Vector3 z = inv * Vector3::Forward();
    Matrix4x4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0F;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    }
    return r;
}

Vector4 Matrix4x4::Multiply(Vector4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 r = Multiply({p.x, p.y, p.z, 1.0F});
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Vector4 r = Multiply({v.x, v.y, v.z, 0.0F});
    return {r.x, r.y, r.z};
}

std::array<float, 9> Matrix4x4::NormalMatrix() const {
    // The cofactor matrix equals the inverse transpose up to a positive or negative scale;
    // shaders normalise, and the sign is fixed by the determinant.
    const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    const float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    const float c10 = c * h - b * i, c11 = a * i - c * g, c12 = b * g - a * h;
    const float c20 = b * f - c * e, c21 = c * d - a * f, c22 = a * e - b * d;
    const float det = a * c00 + b * c01 + c * c02;
    const float s = det < 0.0F ? -1.0F : 1.0F;
    return {s * c00, s * c10, s * c20, s * c01, s * c11, s * c21, s * c02, s * c12, s * c22};
}

}  // namespace Engine
