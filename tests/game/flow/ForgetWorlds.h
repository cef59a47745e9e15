#pragma once

#include "waves/EnemyConfig.h"

namespace FlowTesting {

// The class-wide references to scene objects outlive an application made earlier in this
// process (a game has one); they must not point into its world.
inline void ForgetEarlierWorlds() {
    Opponents::EnemyConfig::Player = {};
    Opponents::EnemyConfig::EnemiesParent = {};
    Opponents::EnemyConfig::SpawnPoints.reset();
}

}  // namespace FlowTesting
