#pragma once
// Small vector types in the engine's convention: y is up, z is forward, x is right
// (left-handed), distances in metres.

#include <cmath>

namespace Engine {

struct Vector2 {
    float x = 0.0F;
    float y = 0.0F;

    constexpr Vector2() = default;
    constexpr Vector2(float xv, float yv) : x(xv), y(yv) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] Vector2 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5F ? *this / m : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vector3 {
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;

    constexpr Vector3() = default;
    constexpr Vector3(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] Vector3 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5F ? *this / m : Vector3{};
    }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Colour with straight (not premultiplied) alpha, components 0..1.
struct Color {
    float r = 0.0F;
    float g = 0.0F;
    float b = 0.0F;
    float a = 0.0F;

    constexpr Color() = default;
    constexpr Color(float rv, float gv, float bv, float av = 1.0F) : r(rv), g(gv), b(bv), a(av) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

}  // namespace Engine
