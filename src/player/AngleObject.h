#pragma once
// The knife ring's entry and slot records.

#include "platform/math/Vector.h"
#include "platform/scene/Handle.h"

namespace Player {

// One ring entry: its base angle (degrees, before the spin offset) and its knife.
struct AngleObject {
    float Angle = 0.0F;
    Engine::ObjectHandle Object;
};

// A ring slot: the angle asked for and the slot's world position.
struct AnglePosition {
    float Angle = 0.0F;
    Engine::Vector3 Position;
};

}  // namespace Player
