#include "flow/GameStateController.h"

#include <any>
#include <cstdint>

#include "arena/MapInitManager.h"
#include "core/GDebug.h"
#include "core/LogCategory.h"
#include "core/Signals.h"
#include "enemies/TravelerEnemy.h"
#include "match/PlayerScoreModel.h"
#include "platform/loading/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"
#include "platform/tween/TweenSystem.h"
#include "player/KnifeRing.h"
#include "player/PlayerCharacterController.h"
#include "profile/ProfilerManager.h"
#include "screens/GameplayPanel.h"
#include "screens/LoadingPanel.h"
#include "screens/LosePanel.h"
#include "screens/WinPanel.h"
#include "services/AnalyticsAttributionManager.h"
#include "ui/IUIManager.h"
#include "waves/IEnemyManager.h"
#include "waves/RivalBotMaker.h"
#include "waves/WaveConfig.h"

namespace Flow {

namespace {
constexpr Engine::Vector3 kMatchCameraPosition{13.0F, 4.0F, -16.0F};
}

void GameStateController::Construct(
    Engine::SignalBus& signalBus, UI::IUIManager& uiManager, Opponents::IEnemyManager& enemyManager,
    Match::PlayerScoreModel& playerScoreModel, Profile::ProfilerManager& profilerManager, Engine::Time& time,
    Engine::TweenSystem& tweens, Engine::Timers& timers, Engine::GameAnalytics& analytics, Engine::SceneManager& scenes,
    Engine::World& world, Engine::TemplateFactory<::Screens::LoadingPanel>& loadingFactory,
    Engine::TemplateFactory<::Screens::GameplayPanel>& gameplayPanel,
    Engine::TemplateFactory<::Screens::LosePanel>& losePanelFactory,
    Engine::TemplateFactory<::Screens::WinPanel>& winPanelFactory,
    Engine::TemplateFactory<Opponents::TravelerEnemy>& enemyFactory, Opponents::RivalBotMaker* enemyPlayerFactory,
    Engine::TemplateFactory<Player::PlayerCharacterController>& playerControlFactory) {
    BaseController::Construct(signalBus);
    _uiManager = &uiManager;
    _enemyManager = &enemyManager;
    _playerScoreModel = &playerScoreModel;
    _profilerManager = &profilerManager;
    _time = &time;
    _tweens = &tweens;
    _timers = &timers;
    _analytics = &analytics;
    _scenes = &scenes;
    _world = &world;
    _loadingFactory = &loadingFactory;
    _gameplayPanel = &gameplayPanel;
    _losePanelFactory = &losePanelFactory;
    _winPanelFactory = &winPanelFactory;
    _enemyFactory = &enemyFactory;
    _enemyPlayerFactory = enemyPlayerFactory;
    _playerControlFactory = &playerControlFactory;
}

void GameStateController::Initialization() {
    BaseController::Initialization();
    Core::GDebug::Log("GAME STATE CONTROLLER INITIALIZE", this, Core::LogCategory::START_APP_CONTROLLER);
    _loadingUi = _uiManager->AddItem(*_loadingFactory, {}, {}, nullptr, false, true);
    _loadingUi->Show();
    HideMenuDecoration();
    if (Engine::Camera* camera = Engine::Camera::Main(*_world)) {
        camera->transform().SetPosition(kMatchCameraPosition);
    }
    Disposables->Add(_timers->After(kLoadingSeconds, [this] { BeginMatch(); }));
    _playerScoreModel->ZeroScore();
    _playerScoreModel->ZeroTimer(kMatchSeconds);
    _playerScoreModel->StartTimer();
    _profilerManager->UserData().NumOfPlays += 1;
    _profilerManager->Save();
    Subscribtions();
}

void GameStateController::HideMenuDecoration() {
    // The player's character appears where the menu's stand stood.
    for (const char* tag : {"MenuMap", "MenuSkins"}) {
        if (Engine::GameObject* decoration = _world->FindWithTag(tag)) decoration->SetActive(false);
    }
}

void GameStateController::Subscribtions() {
    using namespace Signals;
    _signalBus->Subscribe<OnGameHomeBtnSignal>(this, &GameStateController::GameHome);
    _signalBus->Subscribe<OnGameOverSignal>(this, &GameStateController::GameOver);
    _signalBus->Subscribe<OnWaveCompleteSignal>(this, &GameStateController::GameComplete);
    _signalBus->Subscribe<OnRewardedVideoAddBattareyFinishSignal>(this, &GameStateController::RewardVideo);
    _subscribed = true;
}

void GameStateController::ReserveMatchPools(int wave) const {
    auto* map = _world->FindObjectOfType<Arena::MapInitManager>();
    if (map == nullptr) return;
    int pathWalkers = 0;
    for (const auto& [kind, stats] : Opponents::WaveConfig::WaveFor(wave).Enemies) pathWalkers += stats.Count;
    map->ReservePools(kMatchSeconds, (1 + kRivals) * Player::KnifeRing::kStartKnives, pathWalkers);
}

void GameStateController::BeginMatch() {
    if (_loadingUi != nullptr) _loadingUi->Hide();
    Engine::Time* time = _time;
    _tweens->To([time] { return time->TimeScale(); }, [time](float v) { time->SetTimeScale(v); }, 1.0F,
                kSpeedUpSeconds);
    _gameUI = _uiManager->AddItem(*_gameplayPanel, {}, {}, nullptr, false, true);
    _gameUI->Show();
    const int wave = _playerScoreModel->Wave().Value();
    ReserveMatchPools(wave);
    _enemyManager->AddItem(*_enemyFactory, wave, false, 0);
    if (_enemyPlayerFactory != nullptr && _enemyPlayerFactory->Make) {
        _enemyManager->AddItem(_enemyPlayerFactory->Make, wave, true, kRivals, {}, {});
    }
    _playerControlFactory->Create();
    _signalBus->Fire<Signals::OnPlayerInitiatedSignal>();
}

void GameStateController::GameOver(const Signals::OnGameOverSignal& /*e*/) { EndMatch(false); }

void GameStateController::GameComplete(const Signals::OnWaveCompleteSignal& /*e*/) { EndMatch(true); }

void GameStateController::EndMatch(bool won) {
    if (_matchEnded) return;
    _matchEnded = true;
    AddExperience(won ? kWinXp : kLossXp);
    _profilerManager->Save();
    _time->SetTimeScale(0.0F);
    if (_gameUI != nullptr) _uiManager->DestroyItem(_gameUI, false, true);
    const Core::ObjectArray prms{std::any(_profilerManager->UserData().Level)};
    if (won) {
        _completeUI = _uiManager->AddItem(*_winPanelFactory, prms, {}, nullptr, false, true);
        _completeUI->Show();
    } else {
        _gameUI = _uiManager->AddItem(*_losePanelFactory, prms, {}, nullptr, false, true);
        _gameUI->Show();
    }
    _playerScoreModel->PauseTimer();
    _playerScoreModel->Kills().SetValue(0);
    Services::AnalyticsAttributionManager::ReportMatchEnd(*_analytics, won, _playerScoreModel->Score()->Value());
}

void GameStateController::AddExperience(int xp) {
    Profile::UserData& data = _profilerManager->UserData();
    data.Xp += xp;
    if (data.Xp >= kLevelXp) {
        data.Level += 1;
        data.Xp -= kLevelXp;
    }
}

void GameStateController::GameHome(const Signals::OnGameHomeBtnSignal& e) {
    if (_leaving) return;
    if (e.X2) {
        _signalBus->Fire<Signals::OnRewardedVideoAddBattareyPlayRequestSignal>();
        return;
    }
    _signalBus->Fire<Signals::OnAdsDiscardSignal>();
    Leave();
    _profilerManager->UserData().Coins += _playerScoreModel->Score()->Value();
}

void GameStateController::RewardVideo() {
    if (_leaving) return;
    _profilerManager->UserData().Coins += 2 * _playerScoreModel->Score()->Value();
    Leave();
}

void GameStateController::Leave() {
    _leaving = true;
    _playerScoreModel->Wave().SetValue(1);
    _time->SetTimeScale(1.0F);
    _scenes->LoadSceneAsync(kGameSceneIndex, Engine::LoadSceneMode::Single);
}

void GameStateController::Dispose() {
    using namespace Signals;
    BaseController::Dispose();
    if (!_subscribed) return;
    _subscribed = false;
    _signalBus->Unsubscribe<OnGameHomeBtnSignal>(this, &GameStateController::GameHome);
    _signalBus->Unsubscribe<OnGameOverSignal>(this, &GameStateController::GameOver);
    _signalBus->Unsubscribe<OnWaveCompleteSignal>(this, &GameStateController::GameComplete);
    _signalBus->Unsubscribe<OnRewardedVideoAddBattareyFinishSignal>(this, &GameStateController::RewardVideo);
}

}  // namespace Flow
