#pragma once

#include "app/ControllerState.h"
#include "flow/GameStateController.h"

namespace App {

class GameState : public ControllerState<GameState, Flow::GameStateController> {};

}  // namespace App
