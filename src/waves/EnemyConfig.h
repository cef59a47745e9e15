#pragma once
// The class-wide references through which the player, the camera, the map and the
// opponents find each other, and the path table. All three references are empty until
// written and are not cleared when their objects go: a destroyed node reads as absent.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Handle.h"
#include "waves/EnemType.h"

namespace Opponents {

class EnemyConfig {
public:
    static constexpr std::string_view UI_MANAGER = "[ ENEMY MANAGER ]";

    // World positions of the map's spawn nodes, in order; written when a map is made.
    inline static std::optional<std::vector<Engine::Vector3>> SpawnPoints;
    // The scene object named "Enemies"; written by the enemy manager when it reinstalls.
    inline static Engine::ObjectHandle EnemiesParent;
    // The player's character; written when it is set up.
    inline static Engine::ObjectHandle Player;

    // The path table, built on first use.
    class EnemyPathsConfig {
    public:
        [[nodiscard]] static const std::vector<EnemType>& Enemies();
    };
};

}  // namespace Opponents
