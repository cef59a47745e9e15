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
#include "platform/di/Factory.h"
#include "platform/di/SignalBus.h"
#include "player/CameraFollowController.h"
#include "player/PlayerCharacterController.h"
#include "player/PlayerModule.h"
#include "services/SoundManager.h"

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
    Engine::BindFactory<EnterAppStateController>(c);
    Engine::BindFactory<GameStateController>(c);
}

void ApplicationInstaller::InstallScreenFactories(Engine::Container& /*c*/) const {
    // screens: each screen's factory is bound here with its subsystem
    (void)_settings.UITemplates_;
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
