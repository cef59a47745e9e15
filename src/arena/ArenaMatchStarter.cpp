#include "arena/ArenaMatchStarter.h"

#include "core/Signals.h"
#include "enemies/TravelerEnemy.h"
#include "match/PlayerScoreModel.h"
#include "platform/di/SignalBus.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Timers.h"
#include "player/CameraFollowController.h"
#include "player/PlayerCharacterController.h"
#include "waves/RivalBotMaker.h"

namespace Arena {

void ArenaMatchStarter::Construct(Opponents::IEnemyManager& enemyManager, Engine::SignalBus& bus,
                                  Match::PlayerScoreModel& score, Engine::Timers& timers,
                                  Engine::TemplateFactory<Opponents::TravelerEnemy>& enemyFactory,
                                  Engine::TemplateFactory<Player::PlayerCharacterController>& playerFactory,
                                  Engine::TemplateFactory<Player::CameraFollowController>* cameraFactory,
                                  Opponents::RivalBotMaker* bots) {
    _enemyManager = &enemyManager;
    _bus = &bus;
    _score = &score;
    _timers = &timers;
    _enemyFactory = &enemyFactory;
    _playerFactory = &playerFactory;
    _cameraFactory = cameraFactory;
    _bots = bots;
}

void ArenaMatchStarter::Start() {
    if (_timers == nullptr) return;
    BindToLifetime(_timers->Timer(_delay).Subscribe([this](const std::int64_t&) { BeginMatch(); }));
}

void ArenaMatchStarter::BeginMatch() {
    if (_enemyManager == nullptr) return;
    if (_cameraFactory != nullptr) {
        // The follow camera replaces the scene's overview camera.
        if (Engine::Camera* overview = Engine::Camera::Main(GetWorld())) overview->gameObject().SetActive(false);
        Player::CameraFollowController* cam = _cameraFactory->Create();
        cam->transform().SetPosition({13.0F, 4.0F, -16.0F});
    }
    const int wave = _score->Wave().Value();
    _enemyManager->AddItem(*_enemyFactory, wave, false, 0);
    if (_bots != nullptr && _bots->Make) _enemyManager->AddItem(_bots->Make, wave, true, kRivals, {}, {});
    _playerFactory->Create();
    _bus->Fire(Signals::OnPlayerInitiatedSignal{});
}

}  // namespace Arena
