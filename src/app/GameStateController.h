#pragma once
// The match state's controller.

#include "app/BaseController.h"
#include "platform/di/Factory.h"

namespace App {

class GameStateController : public BaseController {
public:
    using Factory = Engine::Factory<GameStateController>;
};

}  // namespace App
