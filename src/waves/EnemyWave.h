#pragma once
// One row of the wave table: the stages it serves, its enemy kinds and its kill target.

#include <map>
#include <vector>

#include "waves/EnemyStats.h"

namespace Opponents {

struct EnemyWave {
    std::vector<int> Waves;
    // Keyed by the kind's value, so iteration runs Katana, Knife, Kosa, Sword, Tomohawk.
    std::map<int, EnemyStats> Enemies;
    int EnemyCount = 0;  // the stage's kill target

    [[nodiscard]] bool Serves(int stage) const;
};

}  // namespace Opponents
