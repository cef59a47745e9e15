#pragma once
// Where falling things (the knife rain, the power-ups, a knife that fell into the river)
// come down from: above one of the two banks of the arena.

#include "platform/math/Vector.h"

namespace Player {

// Draws, in this order, a side (0 or 1), x on that side's band and z; the height is 15.
Engine::Vector3 RandomDropPoint();

}  // namespace Player
