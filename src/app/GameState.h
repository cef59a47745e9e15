#pragma once

#include "app/ControllerState.h"
#include "app/GameStateController.h"

namespace App {

class GameState : public ControllerState<GameState, GameStateController> {};

}  // namespace App
