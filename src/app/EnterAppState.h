#pragma once

#include "app/ControllerState.h"
#include "app/EnterAppStateController.h"

namespace App {

class EnterAppState : public ControllerState<EnterAppState, EnterAppStateController> {};

}  // namespace App
