#include "platform/math/SmoothDamp.h"

#include <algorithm>

namespace Engine {

namespace {

float Dot(float a, float b) { return a * b; }
float Dot(Vector2 a, Vector2 b) { return Vector2::Dot(a, b); }
float Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }

// One step of the spring, the same for every vector type: the exponential decay is
// approximated by the cubic of the game-programming-gems formulation.
template <class V>
V Step(V current, V target, V& velocity, float smoothTime, float deltaTime) {
    if (!(deltaTime > 0.0F)) return current;
    const float omega = 2.0F / std::max(kMinSmoothTime, smoothTime);
    const float x = omega * deltaTime;
    const float decay = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);
    const V change = current - target;
    const V temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    V output = target + (change + temp) * decay;
    // Crossing the target means the spring would come back: stop on it instead.
    if (Dot(target - current, output - target) > 0.0F) {
        output = target;
        velocity = V{};
    }
    return output;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return Step(current, target, velocity, smoothTime, deltaTime);
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime) {
    return Step(current, target, velocity, smoothTime, deltaTime);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
    return Step(current, target, velocity, smoothTime, deltaTime);
}

}  // namespace Engine
