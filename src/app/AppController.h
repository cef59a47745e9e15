#pragma once
// Sits in the game scene: re-attaches the long-lived managers to the new scene, sends the
// state machine into the menu on the scene's first frame, then turns the two state
// signals into state changes. A scene that starts a match straight away (template field
// "startState": "Game", the development arena) builds the scene's camera, sound manager
// and map without the menu and enters the match.

#include <string>

#include "app/IStateManager.h"
#include "platform/di/SignalBus.h"
#include "platform/scene/Component.h"
#include "platform/time/Time.h"
#include "ui/IUIManager.h"
#include "waves/IEnemyManager.h"

namespace Engine {
class FieldReader;
}
namespace Flow {
class MenuScene;
}

namespace App {

class AppController : public Engine::Component {
public:
    struct Def {
        std::string startState = "EnterApp";
        void Read(const Engine::FieldReader& r);
    };
    // Refuses a start state other than "EnterApp" and "Game".
    void Configure(const Def& d);
    void Construct(IStateManager& stateManager, Engine::SignalBus& signalBus, Engine::Time& time,
                   Opponents::IEnemyManager* enemyManager, UI::IUIManager* uiManager, Flow::MenuScene* menuScene) {
        _menuScene = menuScene;
        _enemyManager = enemyManager;
        _uiManager = uiManager;
        _stateManager = &stateManager;
        _signalBus = &signalBus;
        _time = &time;
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnEnterAppState();
    void OnGameState();
    void ChangeState(StateType state);

    IStateManager* _stateManager = nullptr;
    Engine::SignalBus* _signalBus = nullptr;
    Engine::Time* _time = nullptr;
    Opponents::IEnemyManager* _enemyManager = nullptr;
    UI::IUIManager* _uiManager = nullptr;
    Flow::MenuScene* _menuScene = nullptr;
    StateType _startState = StateType::EnterApp;
};

}  // namespace App
