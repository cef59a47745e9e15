#include "flow/EnterAppStateController.h"

#include <any>

#include "core/GDebug.h"
#include "core/LogCategory.h"
#include "core/Signals.h"
#include "flow/MenuScene.h"
#include "match/PlayerScoreModel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "profile/ProfilerManager.h"
#include "screens/ControlSettingsPanel.h"
#include "screens/HomeScreenPanel.h"
#include "screens/SkinScreenPanel.h"
#include "services/AnalyticsAttributionManager.h"
#include "ui/IUIManager.h"

namespace Flow {

void EnterAppStateController::Construct(Engine::SignalBus& signalBus, Profile::ProfilerManager& profilerManager,
                                        Match::PlayerScoreModel& playerScoreModel, UI::IUIManager& uiManager,
                                        Engine::Time& time, Engine::TweenSystem& tweens, Engine::World& world,
                                        Engine::GameAnalytics& analytics, MenuScene& menuScene,
                                        Engine::TemplateFactory<Screens::HomeScreenPanel>& homePanel,
                                        Engine::TemplateFactory<Screens::SkinScreenPanel>& skinfactory,
                                        Engine::TemplateFactory<Screens::ControlSettingsPanel>& controlsPanel) {
    BaseController::Construct(signalBus);
    _profilerManager = &profilerManager;
    _playerScoreModel = &playerScoreModel;
    _uiManager = &uiManager;
    _time = &time;
    _tweens = &tweens;
    _world = &world;
    _analytics = &analytics;
    _menuScene = &menuScene;
    _homePanel = &homePanel;
    _skinfactory = &skinfactory;
    _controlsPanel = &controlsPanel;
}

void EnterAppStateController::Initialization() {
    BaseController::Initialization();
    RepairSettings();
    _time->SetTimeScale(1.0F);
    Core::GDebug::Log("Enter App CONTROLLER INITIALIZE", this, Core::LogCategory::START_APP_CONTROLLER);
    if (Engine::GameObject* map = _world->FindWithTag("MenuMap")) _menumap = map->Handle();
    Subscribtions();
    _menuScene->Build();
    ShowHome();
}

void EnterAppStateController::RepairSettings() {
    Profile::UserData& data = _profilerManager->UserData();
    if (data.Settings) return;
    // A new profile on a device without haptics: every switch starts off.
    data.Settings = Profile::AppSettings{false, false, false};
    _profilerManager->Save();
}

void EnterAppStateController::Subscribtions() {
    using namespace Signals;
    _signalBus->Subscribe<OnEnterAppPlayBtnSignal>(this, &EnterAppStateController::PlayBtnPressed);
    _signalBus->Subscribe<OnSkinSelector>(this, &EnterAppStateController::SkinSelector);
    _signalBus->Subscribe<OnSkinSelectorBack>(this, &EnterAppStateController::HideSelector);
    _signalBus->Subscribe<OnControlSettingsSignal>(this, &EnterAppStateController::ShowControls);
    _subscribed = true;
}

void EnterAppStateController::ShowHome() {
    const Profile::UserData& data = _profilerManager->UserData();
    _menuUI = _uiManager->AddItem(*_homePanel, {std::any(data.Coins), std::any(data.Level), std::any(data.Xp)}, {},
                                  nullptr, false, true);
    _menuUI->Show();
}

void EnterAppStateController::PlayBtnPressed(const Signals::OnEnterAppPlayBtnSignal& e) {
    if (_menuUI != nullptr) _menuUI->Hide();
    Services::AnalyticsAttributionManager::ReportNickname(*_analytics, e.NickName);
    Profile::UserData& data = _profilerManager->UserData();
    data.NumOfPlays += 1;
    _profilerManager->Save();
    Services::AnalyticsAttributionManager::ReportPlayCount(*_analytics, data.NumOfPlays);
    // The state machine disposes this controller inside this call.
    _signalBus->Fire<Signals::OnGameStateSignal>();
}

void EnterAppStateController::SkinSelector() {
    if (_menuUI != nullptr) _menuUI->Hide();
    _skinsUi = _uiManager->AddItem(*_skinfactory, {}, {}, nullptr, false, true);
    _skinsUi->Show();
    SlideMenuMap(-kMenuMapSlide);
}

void EnterAppStateController::HideSelector() {
    if (_skinsUi != nullptr) _skinsUi->Hide();
    ShowHome();
    SlideMenuMap(kMenuMapSlide);
}

void EnterAppStateController::ShowControls() {
    // The pop-up may have gone by its close button, the backdrop or the back key: look, rather
    // than keep a pointer that any of them can leave dangling.
    for (UI::IUIPresenter* p : _uiManager->GetUIPool()) {
        if (dynamic_cast<Screens::ControlSettingsPanel*>(p) != nullptr) return;
    }
    _uiManager->AddItem(*_controlsPanel, {}, {}, nullptr, false, true)->Show();
}

void EnterAppStateController::SlideMenuMap(float by) {
    Engine::GameObject* map = _menumap.Get();
    if (map == nullptr) return;
    // Each slide starts from wherever the decoration is at the press.
    Engine::Transform& t = map->Transform();
    _tweens->MoveX(t, t.Position().x + by, kMenuMapSlideTime).SetLink(*map);
}

void EnterAppStateController::Dispose() {
    using namespace Signals;
    BaseController::Dispose();
    if (!_subscribed) return;
    _subscribed = false;
    _signalBus->Unsubscribe<OnEnterAppPlayBtnSignal>(this, &EnterAppStateController::PlayBtnPressed);
    _signalBus->Unsubscribe<OnSkinSelector>(this, &EnterAppStateController::SkinSelector);
    _signalBus->Unsubscribe<OnSkinSelectorBack>(this, &EnterAppStateController::HideSelector);
    _signalBus->Unsubscribe<OnControlSettingsSignal>(this, &EnterAppStateController::ShowControls);
}

}  // namespace Flow
