#pragma once
// The critically damped spring step that eases a value toward a target without
// overshooting it. The caller owns the velocity and passes it back each call; there is no
// maximum speed. A zero or negative frame time leaves the value and velocity as they are.

#include "platform/math/Vector.h"

namespace Engine {

// Smoothing times below this are treated as this (a near-instant snap, never a division by 0).
inline constexpr float kMinSmoothTime = 0.0001F;

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime);

}  // namespace Engine
