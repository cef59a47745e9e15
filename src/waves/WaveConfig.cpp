#include "waves/WaveConfig.h"

#include <algorithm>
#include <string>

#include "platform/base/Errors.h"

namespace Opponents {
namespace {
EnemyWave MakeRow(std::vector<int> stages) {
    EnemyWave row;
    row.Waves = std::move(stages);
    row.Enemies.emplace(0, EnemyStats(EnemyAttackType::Katana, 8, 1.0F, false, 5.0F));
    row.Enemies.emplace(1, EnemyStats(EnemyAttackType::Knife, 8, 1.0F, true, 5.0F));
    row.Enemies.emplace(2, EnemyStats(EnemyAttackType::Kosa, 8, 1.0F, false, 5.0F));
    row.Enemies.emplace(3, EnemyStats(EnemyAttackType::Sword, 8, 1.0F, false, 5.0F));
    row.Enemies.emplace(4, EnemyStats(EnemyAttackType::Tomohawk, 8, 1.0F, true, 10.0F));
    row.EnemyCount = 20;
    return row;
}
}  // namespace

bool EnemyWave::Serves(int stage) const { return std::find(Waves.begin(), Waves.end(), stage) != Waves.end(); }

const std::vector<EnemyWave>& WaveConfig::Waves() {
    static const std::vector<EnemyWave> waves = {
        MakeRow({1, 2, 3}),
        MakeRow({4, 5, 6}),
        MakeRow({7, 8, 9, 10}),
        MakeRow({11, 12, 13, 14}),
        MakeRow({15, 16, 17, 18}),
        MakeRow({19, 20, 21, 22, 23, 24}),
        MakeRow({25, 26, 27, 28, 29, 30}),
    };
    return waves;
}

const EnemyWave* WaveConfig::FindWave(int stage) {
    for (const EnemyWave& row : Waves()) {
        if (row.Serves(stage)) return &row;
    }
    return nullptr;
}

const EnemyWave& WaveConfig::WaveFor(int stage) {
    const EnemyWave* row = FindWave(stage);
    if (row == nullptr) {
        throw Engine::ArgumentError("wave table: no row serves stage " + std::to_string(stage) +
                                    " (the table covers stages 1 to 30)");
    }
    return *row;
}

}  // namespace Opponents
