#pragma once
// The development arena's match start: after a loading pause it places the follow camera,
// has the enemy manager create the path-walking enemies and the rival bots of the stage,
// creates the player's character and announces that the match has begun.

#include "platform/reactive/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/templates/TemplateLibrary.h"
#include "waves/IEnemyManager.h"

namespace Engine {
class FieldReader;
class SignalBus;
class Timers;
}  // namespace Engine
namespace Match {
class PlayerScoreModel;
}
namespace Player {
class CameraFollowController;
class PlayerCharacterController;
}  // namespace Player

namespace Opponents {
class TravelerEnemy;
struct RivalBotMaker;
}  // namespace Opponents

namespace Arena {

class ArenaMatchStarter : public Engine::Component {
public:
    static constexpr int kRivals = 4;

    // The delay: seconds of game time, the loading screen's time.
    static auto Fields() { return Engine::FieldList(Engine::Field("delay", &ArenaMatchStarter::_delay)); }
    void Construct(Opponents::IEnemyManager& enemyManager, Engine::SignalBus& bus, Match::PlayerScoreModel& score,
                   Engine::Timers& timers, Engine::TemplateFactory<Opponents::TravelerEnemy>& enemyFactory,
                   Engine::TemplateFactory<Player::PlayerCharacterController>& playerFactory,
                   Engine::TemplateFactory<Player::CameraFollowController>* cameraFactory,
                   Opponents::RivalBotMaker* bots);

    void Start() override;
    void BeginMatch();

private:
    Opponents::IEnemyManager* _enemyManager = nullptr;
    Engine::SignalBus* _bus = nullptr;
    Match::PlayerScoreModel* _score = nullptr;
    Engine::Timers* _timers = nullptr;
    Engine::TemplateFactory<Opponents::TravelerEnemy>* _enemyFactory = nullptr;
    Engine::TemplateFactory<Player::PlayerCharacterController>* _playerFactory = nullptr;
    Engine::TemplateFactory<Player::CameraFollowController>* _cameraFactory = nullptr;
    Opponents::RivalBotMaker* _bots = nullptr;
    double _delay = 2.0;
};

}  // namespace Arena
