#include "player/PlayerAnimListener.h"

#include "platform/scene/GameObject.h"
#include "player/PlayerCharacterController.h"

namespace Player {

void PlayerAnimListener::Awake() {
    _playerController = gameObject().GetComponentInParent<PlayerCharacterController>();
    _events.On("KnifeBeat", [this](const Engine::AnimationEvent& e) { KnifeBeat(e.IntParameter); });
}

void PlayerAnimListener::KnifeBeat(int /*evntInt*/) {
    if (PlayerCharacterController* p = _playerController.Get()) p->AnimationEventListener();
}

}  // namespace Player
