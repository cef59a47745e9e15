#pragma once
// A marker component without behaviour.

#include "platform/scene/Component.h"

namespace Arena {

class ARUtils : public Engine::Component {};

}  // namespace Arena
