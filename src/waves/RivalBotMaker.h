#pragma once
// Makes one rival bot for the enemy manager; the bots bind it in the container with their
// factory, and the match start asks for it.

#include "waves/IEnemyManager.h"

namespace Opponents {

struct RivalBotMaker {
    IEnemyManager::EnemyMaker Make;
};

}  // namespace Opponents
