#include "flow/MenuScene.h"

#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/CameraFollowController.h"
#include "services/SoundManager.h"

namespace Flow {

void MenuScene::Construct(Engine::World& world, Engine::TemplateFactory<Player::CameraFollowController>& cameraFactory,
                          Engine::TemplateFactory<Services::SoundManager>& soundFactory,
                          Arena::MapInitManager::Factory& mapFactory) {
    _world = &world;
    _cameraFactory = &cameraFactory;
    _soundFactory = &soundFactory;
    _mapFactory = &mapFactory;
}

void MenuScene::Build() {
    if (_built) return;
    _built = true;
    CreateCamera();
    _soundFactory->Create();
    if (_world->FindObjectOfType<Arena::MapInitManager>() == nullptr) _mapFactory->Create();
}

void MenuScene::CreateCamera() {
    if (_world->FindObjectOfType<Player::CameraFollowController>() != nullptr) return;
    // The follow camera replaces whatever overview camera the scene was saved with.
    if (Engine::Camera* overview = Engine::Camera::Main(*_world)) overview->gameObject().SetActive(false);
    Player::CameraFollowController* camera = _cameraFactory->Create();
    camera->transform().SetPosition(kMenuCameraPosition);
    camera->transform().SetRotation(Engine::Quaternion::Euler(kMenuCameraRotation));
}

}  // namespace Flow
