#pragma once
// The game scene's long-lived objects, made once per load of the scene: the follow camera
// (placed at the menu's view of the arena until the match moves it), the sound manager and
// the arena map. The menu builds them; a match started straight in a scene builds them too.

#include "arena/MapInitManager.h"
#include "platform/math/Vector.h"
#include "platform/templates/TemplateLibrary.h"

namespace Engine {
class World;
}
namespace Player {
class CameraFollowController;
}
namespace Services {
class SoundManager;
}

namespace Flow {

class MenuScene {
public:
    // The menu's camera: looking down on the player's stand at the arena's start corner.
    static constexpr Engine::Vector3 kMenuCameraPosition{-4.5F, 3.3F, -17.4F};
    static constexpr Engine::Vector3 kMenuCameraRotation{15.0F, -5.0F, 0.0F};

    void Construct(Engine::World& world, Engine::TemplateFactory<Player::CameraFollowController>& cameraFactory,
                   Engine::TemplateFactory<Services::SoundManager>& soundFactory,
                   Arena::MapInitManager::Factory& mapFactory);

    // Creates, in this order, the follow camera, the sound manager and the arena, unless this
    // scene has them already (a scene may carry its own map).
    void Build();
    [[nodiscard]] bool Built() const { return _built; }

private:
    void CreateCamera();

    Engine::World* _world = nullptr;
    Engine::TemplateFactory<Player::CameraFollowController>* _cameraFactory = nullptr;
    Engine::TemplateFactory<Services::SoundManager>* _soundFactory = nullptr;
    Arena::MapInitManager::Factory* _mapFactory = nullptr;
    bool _built = false;
};

}  // namespace Flow
