#pragma once
// A marker for objects that stay; it has no behaviour.

#include "platform/scene/Component.h"

namespace Arena {

class PermanentItem : public Engine::Component {};

}  // namespace Arena
