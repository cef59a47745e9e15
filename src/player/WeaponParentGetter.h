#pragma once
// Sits on a knife's collider node and points back to the knife's WeaponTrigger while the
// knife is in a ring; cleared once the knife falls.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Player {

class WeaponTrigger;

class WeaponParentGetter : public Engine::Component {
public:
    [[nodiscard]] WeaponTrigger* RetTrigger() const { return _trigger.Get(); }
    void SetTrigger(WeaponTrigger* trigger) { _trigger = trigger; }

private:
    Engine::Ref<WeaponTrigger> _trigger;
};

}  // namespace Player
