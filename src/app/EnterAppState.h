#pragma once

#include "app/ControllerState.h"
#include "flow/EnterAppStateController.h"

namespace App {

class EnterAppState : public ControllerState<EnterAppState, Flow::EnterAppStateController> {};

}  // namespace App
