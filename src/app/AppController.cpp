#include "app/AppController.h"

#include "core/Signals.h"
#include "flow/MenuScene.h"
#include "platform/base/Errors.h"
#include "platform/templates/FieldReader.h"

namespace App {
namespace {
constexpr int kTargetFrameRate = 60;
}

void AppController::Def::Read(const Engine::FieldReader& r) { r.Read("startState", startState); }

void AppController::Configure(const Def& d) {
    if (d.startState == "EnterApp") {
        _startState = StateType::EnterApp;
    } else if (d.startState == "Game") {
        _startState = StateType::Game;
    } else {
        throw Engine::AssetError("startState: '" + d.startState + "' is neither \"EnterApp\" nor \"Game\"");
    }
}

void AppController::Awake() {
    // The new game scene has its own "HUD" and "Enemies" nodes; the old match's opponents go.
    if (_uiManager != nullptr) _uiManager->Reinstall();
    if (_enemyManager != nullptr) _enemyManager->Reinstall();
    _signalBus->Subscribe<Signals::OnEnterAppStateSignal>(this, &AppController::OnEnterAppState);
    _signalBus->Subscribe<Signals::OnGameStateSignal>(this, &AppController::OnGameState);
}

void AppController::Start() {
    if (_startState == StateType::Game && _menuScene != nullptr) {
        _menuScene->Build();
        _signalBus->Fire(Signals::OnGameStateSignal{});
    } else {
        _signalBus->Fire(Signals::OnEnterAppStateSignal{});
    }
    _time->SetTargetFrameRate(kTargetFrameRate);
}

void AppController::OnDestroy() {
    _signalBus->Unsubscribe<Signals::OnEnterAppStateSignal>(this, &AppController::OnEnterAppState);
    _signalBus->Unsubscribe<Signals::OnGameStateSignal>(this, &AppController::OnGameState);
}

void AppController::OnEnterAppState() { ChangeState(StateType::EnterApp); }

void AppController::OnGameState() { ChangeState(StateType::Game); }

void AppController::ChangeState(StateType state) {
    if (_uiManager != nullptr) _uiManager->DestroyAllItems();
    _stateManager->ChangeState(state);
}

}  // namespace App
