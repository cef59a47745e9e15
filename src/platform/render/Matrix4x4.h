#pragma once
// A 4x4 matrix stored column by column, as GL reads it. Points are columns: M * p.

#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace Engine {

struct Vector4 {
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 0.0F;
};

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] float& At(int row, int col) {
        return m[static_cast<std::size_t>(col) * 4 + static_cast<std::size_t>(row)];
    }
    [[nodiscard]] float At(int row, int col) const {
        return m[static_cast<std::size_t>(col) * 4 + static_cast<std::size_t>(row)];
    }

    static Matrix4x4 Identity() { return {}; }
    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // Left-handed perspective: view-space z is the distance in front of the eye; depth maps to -1..1.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
    // Orthographic box of half height `size`, centred on the view axis.
    static Matrix4x4 Orthographic(float size, float aspect, float nearPlane, float farPlane);
    // Inverse of a rigid transform (rotation and translation only).
    static Matrix4x4 RigidInverse(Vector3 position, Quaternion rotation);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    [[nodiscard]] Vector4 Multiply(Vector4 v) const;
    [[nodiscard]] Vector3 MultiplyPoint(Vector3 p) const;
    [[nodiscard]] Vector3 MultiplyVector(Vector3 v) const;
    // Inverse transpose of the upper 3x3 part, column by column (for normals).
    [[nodiscard]] std::array<float, 9> NormalMatrix() const;
};

}  // namespace Engine
