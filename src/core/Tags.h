#pragma once
// The game's tags as ids, for the paths that compare tags every frame (trigger filters,
// knife hits, the bots' look-around): comparing two ids is comparing two integers.

#include "platform/scene/TagId.h"

namespace Core::Tags {

inline constexpr Engine::TagId Player{"Player"};
inline constexpr Engine::TagId EnemyBot{"EnemyBot"};
inline constexpr Engine::TagId EnemyPlayer{"EnemyPlayer"};
inline constexpr Engine::TagId Weapon{"Weapon"};
inline constexpr Engine::TagId WeaponUneq{"WeaponUneq"};
inline constexpr Engine::TagId Map{"Map"};
inline constexpr Engine::TagId RiverBlock{"RiverBlock"};
inline constexpr Engine::TagId SpeedUp{"SpeedUp"};
inline constexpr Engine::TagId Shield{"Shield"};

}  // namespace Core::Tags
