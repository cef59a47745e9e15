#pragma once
// The menu state's controller.

#include "app/BaseController.h"
#include "platform/di/Factory.h"

namespace App {

class EnterAppStateController : public BaseController {
public:
    using Factory = Engine::Factory<EnterAppStateController>;
};

}  // namespace App
