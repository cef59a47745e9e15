#include "waves/EnemyAttackType.h"

#include <array>
#include <utility>

namespace Opponents {
namespace {
constexpr std::array<std::pair<EnemyAttackType, std::string_view>, 5> kNames{{
    {EnemyAttackType::Katana, "Katana"},
    {EnemyAttackType::Knife, "Knife"},
    {EnemyAttackType::Kosa, "Kosa"},
    {EnemyAttackType::Sword, "Sword"},
    {EnemyAttackType::Tomohawk, "Tomohawk"},
}};
}  // namespace

std::string_view ToString(EnemyAttackType type) {
    for (const auto& [value, name] : kNames) {
        if (value == type) return name;
    }
    return "Unknown";
}

std::optional<EnemyAttackType> ParseEnemyAttackType(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace Opponents
