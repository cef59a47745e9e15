#pragma once
// The wave table: which enemy kinds, how many and with which stats make up the
// path-walking enemies of a stage, and the stage's kill target. Built on first use.

#include <string_view>
#include <vector>

#include "waves/EnemyWave.h"

namespace Opponents {

class WaveConfig {
public:
    static constexpr std::string_view WAVE_MANAGER = "[ WAVE MANAGER ]";

    [[nodiscard]] static const std::vector<EnemyWave>& Waves();
    // The first row serving `stage`, or null when none does.
    [[nodiscard]] static const EnemyWave* FindWave(int stage);
    // The first row serving `stage`; a stage no row serves raises Engine::ArgumentError.
    [[nodiscard]] static const EnemyWave& WaveFor(int stage);
};

}  // namespace Opponents
