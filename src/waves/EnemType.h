#pragma once
// One row of the path table: a named list of corner points, world positions in metres.

#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace Opponents {

struct EnemType {
    std::string Title;
    std::vector<Engine::Vector3> TravelPoints;
};

}  // namespace Opponents
