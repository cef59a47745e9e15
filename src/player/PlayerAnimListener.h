#pragma once
// Relays the knife-beat event of the player's body animation to the character.

#include <string>

#include "platform/anim/AnimationEvent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Player {

class PlayerCharacterController;

class PlayerAnimListener : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    void Awake() override;
    void KnifeBeat(int evntInt);
    [[nodiscard]] const Engine::AnimationEventTable& AnimationEvents() const override { return _events; }

private:
    Engine::Ref<PlayerCharacterController> _playerController;
    Engine::AnimationEventTable _events;
};

}  // namespace Player
