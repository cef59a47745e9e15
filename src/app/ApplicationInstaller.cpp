#include "app/EnterAppState.h"
#include "app/GameState.h"
#include "app/Installers.h"
#include "app/LaunchOptions.h"
#include "app/StateFactory.h"
#include "app/StateManager.h"
#include "arena/MapInitManager.h"
#include "bots/BotModule.h"
#include "core/Signals.h"
#include "enemies/TravelerEnemy.h"
#include "flow/MenuScene.h"
#include "platform/di/Factory.h"
#include "platform/di/SignalBus.h"
#include "player/CameraFollowController.h"
#include "player/PlayerCharacterController.h"
#include "player/PlayerModule.h"
#include "screens/ControlSettingsPanel.h"
#include "screens/EnterAppPanel.h"
#include "screens/GameOverPanel.h"
#include "screens/GamePanel.h"
#include "screens/GameplayPanel.h"
#include "screens/HomeScreenPanel.h"
#include "screens/LoadingPanel.h"
#include "screens/LosePanel.h"
#include "screens/PausePanel.h"
#include "screens/ScreenPreview.h"
#include "screens/ScreensModule.h"
#include "screens/SkinScreenPanel.h"
#include "screens/TargetPanel.h"
#include "screens/WaveCompletePanel.h"
#include "screens/WinPanel.h"
#include "services/SoundManager.h"
#include "ui/IUIManager.h"

namespace App {

void ApplicationInstaller::InstallBindings(Engine::Container& c) const {
    InstallStates(c);
    InstallScreenFactories(c);
    InstallGameObjectFactories(c);
    InstallSignals(c);
}

void ApplicationInstaller::InstallStates(Engine::Container& c) {
    c.Bind<StateManager>().As<IStateManager>();
    c.Bind<StateFactory>().As<Engine::IFactory<StateType, BaseState>>();
    Engine::BindFactory<EnterAppState>(c);
    Engine::BindFactory<GameState>(c);
    Engine::BindFactory<Flow::EnterAppStateController>(c);
    Engine::BindFactory<Flow::GameStateController>(c);
    c.Bind<Flow::MenuScene>();
}

namespace {
// Binds the factory of screen T and lets `--screen` open it by its class name.
template <class T>
void BindScreen(Engine::Container& c, Engine::TemplateLibrary& library, const std::string& templateName,
                std::string_view field, Screens::ScreenPreview* preview, const char* screen) {
    Engine::BindTemplateFactory<T>(c, library, templateName, "UITemplates", field);
    if (preview == nullptr) return;
    auto& factory = c.Resolve<Engine::TemplateFactory<T>>();
    auto& ui = c.Resolve<UI::IUIManager>();
    // The callers' convention: no actions, no transition, the screen decides its backdrop.
    preview->AddOpener(screen, [&factory, &ui](Core::ObjectArray param) {
        ui.AddItem(factory, std::move(param), {}, nullptr, false, true)->Show();
    });
}
}  // namespace

void ApplicationInstaller::InstallScreenFactories(Engine::Container& c) const {
    auto& library = c.Resolve<Engine::TemplateLibrary>();
    const UITemplates& ut = _settings.UITemplates_;
    Screens::BindScreenServices(c);
    Screens::ScreenPreview* preview = nullptr;
    const LaunchOptions& launch = c.Resolve<LaunchOptions>();
    if (!launch.StartScreen.empty()) {
        c.BindInstance(
            std::make_shared<Screens::ScreenPreviewRequest>(Screens::ScreenPreviewRequest::Parse(launch.StartScreen)));
        c.Bind<Screens::ScreenPreview>().As<Engine::IInitializable>();
        preview = &c.Resolve<Screens::ScreenPreview>();
    }
    BindScreen<Screens::EnterAppPanel>(c, library, ut.EnterAppPanel, "EnterAppPanel", preview, "EnterAppPanel");
    BindScreen<Screens::GamePanel>(c, library, ut.GameUIPanel, "GameUIPanel", preview, "GamePanel");
    BindScreen<Screens::PausePanel>(c, library, ut.PausePanel, "PausePanel", preview, "PausePanel");
    BindScreen<Screens::GameOverPanel>(c, library, ut.GameOverPanel, "GameOverPanel", preview, "GameOverPanel");
    BindScreen<Screens::WaveCompletePanel>(c, library, ut.WaveCompletePanel, "WaveCompletePanel", preview,
                                           "WaveCompletePanel");
    BindScreen<Screens::TargetPanel>(c, library, ut.ObjectivePanel, "ObjectivePanel", preview, "TargetPanel");
    BindScreen<Screens::HomeScreenPanel>(c, library, ut.NewHomeScreenPanel, "NewHomeScreenPanel", preview,
                                         "HomeScreenPanel");
    BindScreen<Screens::WinPanel>(c, library, ut.NewWinPanel, "NewWinPanel", preview, "WinPanel");
    BindScreen<Screens::GameplayPanel>(c, library, ut.NewGameplayPanel, "NewGameplayPanel", preview, "GameplayPanel");
    BindScreen<Screens::LosePanel>(c, library, ut.NewLosePanel, "NewLosePanel", preview, "LosePanel");
    BindScreen<Screens::LoadingPanel>(c, library, ut.NewLoadingPanel, "NewLoadingPanel", preview, "LoadingPanel");
    BindScreen<Screens::SkinScreenPanel>(c, library, ut.NewSkinScreenPanel, "NewSkinScreenPanel", preview,
                                         "SkinScreenPanel");
    BindScreen<Screens::ControlSettingsPanel>(c, library, ut.ControlSettingsPanel, "ControlSettingsPanel", preview,
                                              "ControlSettingsPanel");
}

void ApplicationInstaller::InstallGameObjectFactories(Engine::Container& c) const {
    // game objects: each factory is bound here with its subsystem
    (void)_settings.GameTemplates_;
    auto& library = c.Resolve<Engine::TemplateLibrary>();
    Engine::BindTemplateFactory<Arena::MapInitManager>(c, library, _settings.GameTemplates_.Map, "GameTemplates",
                                                       "Map");
    c.Bind<Arena::MapInitManager::Factory>();
    Player::BindWeaponConfig(c, c.Resolve<LaunchOptions>().AssetsDir, library);
    Engine::BindTemplateFactory<Player::PlayerCharacterController>(c, library, _settings.GameTemplates_.Player,
                                                                   "GameTemplates", "Player");
    Engine::BindTemplateFactory<Player::CameraFollowController>(c, library, _settings.GameTemplates_.Camera,
                                                                "GameTemplates", "Camera");
    Engine::BindTemplateFactory<Opponents::TravelerEnemy>(c, library, _settings.GameTemplates_.TravelEnemy,
                                                          "GameTemplates", "TravelEnemy");
    Opponents::BindBotFactory(c, library, _settings.GameTemplates_.PlayerEnemy);
    Engine::BindTemplateFactory<Services::SoundManager>(c, library, _settings.GameTemplates_.SoundManager,
                                                        "GameTemplates", "SoundManager");
}

void ApplicationInstaller::InstallSignals(Engine::Container& c) {
    using namespace Signals;
    auto& bus = c.Resolve<Engine::SignalBus>();
    bus.DeclareSignal<OnPreviousStateSignal>();
    bus.DeclareSignal<OnEnterAppStateSignal>();
    bus.DeclareSignal<OnGameStateSignal>();
    bus.DeclareSignal<OnPlayerInitiatedSignal>();
    bus.DeclareSignal<OnGameRestartSignal>();
    bus.DeclareSignal<OnGameHomeSignal>();
    bus.DeclareSignal<OnGameOverSignal>();
    bus.DeclareSignal<OnWaveCompleteSignal>();
    bus.DeclareSignal<OnPlayerLoseKnife>();
    bus.DeclareSignal<OnEnterAppPlayBtnSignal>();
    bus.DeclareSignal<OnSkinSelector>();
    bus.DeclareSignal<OnSkinSelectorBack>();
    bus.DeclareSignal<OnControlSettingsSignal>();
    bus.DeclareSignal<OnGamePauseBtnSignal>();
    bus.DeclareSignal<OnGameContinueBtnSignal>();
    bus.DeclareSignal<OnGameHomeBtnSignal>();
    bus.DeclareSignal<OnGameRestartBtnSignal>();
    bus.DeclareSignal<OnNextWaveBtnSignal>();
    bus.DeclareSignal<OnObjectiveEndSignal>();
    bus.DeclareSignal<OnKnviesUiUpdateSignal>();
    bus.DeclareSignal<OnMostPowerfulPlayerSignal>();
    bus.DeclareSignal<OnPlayerKillSignal>();
    bus.DeclareSignal<OnPlayerEnemyPositionSignal>();
    bus.DeclareSignal<OnPlayerEnemyDeadSignal>();
}

}  // namespace App
