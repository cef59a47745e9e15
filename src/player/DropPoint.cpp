#include "player/DropPoint.h"

#include "platform/base/Random.h"

namespace Player {

Engine::Vector3 RandomDropPoint() {
    const int side = Engine::Random::Range(0, 2);
    const float x = side == 1 ? Engine::Random::Range(-6.0F, -1.0F) : Engine::Random::Range(6.5F, 12.0F);
    const float z = Engine::Random::Range(-13.0F, 30.0F);
    return {x, 15.0F, z};
}

}  // namespace Player
