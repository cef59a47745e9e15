#pragma once
// The enemy kind, named after the weapon the kind carries.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Opponents {

enum class EnemyAttackType : std::int32_t {
    Katana = 0,
    Knife = 1,
    Kosa = 2,
    Sword = 3,
    Tomohawk = 4,
};

[[nodiscard]] std::string_view ToString(EnemyAttackType type);
// The kind of a name as written above; empty for any other text.
[[nodiscard]] std::optional<EnemyAttackType> ParseEnemyAttackType(std::string_view name);

}  // namespace Opponents
