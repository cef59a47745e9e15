#include "app/AppManager.h"
#include "app/Installers.h"
#include "app/LaunchOptions.h"
#include "core/DelayService.h"
#include "core/SceneLoader.h"
#include "core/SceneLoaderController.h"
#include "core/ScenesModel.h"
#include "core/Signals.h"
#include "enemies/OpponentsModule.h"
#include "match/LevelModel.h"
#include "match/PlayerScoreModel.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreSetup.h"
#include "platform/templates/TemplateLibrary.h"
#include "profile/ControlSettingsManager.h"
#include "profile/ProfilerManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAttributionManager.h"
#include "ui/UiModule.h"
#include "utils/SourceManager.h"

namespace App {

void CoreInstaller::InstallBindings(Engine::Container& c) const {
    InstallBaseApplication(c);
    InstallModules(c);
    InstallModels(c);
    InstallTemplates(c);
    InstallSignals(c);
}

void CoreInstaller::InstallBaseApplication(Engine::Container& c) const {
    c.Bind<AppManager>();
    UI::BindUIManager(c);
    Opponents::BindEnemyManager(c);
}

void CoreInstaller::InstallModules(Engine::Container& c) const {
    c.Bind<Core::DelayService>().As<Core::IDelayService>();
    c.Bind<Utils::SourceManager>().As<Utils::ISourceManager>();
    const LaunchOptions* launch = c.TryResolve<LaunchOptions>();
    if (launch != nullptr && launch->ReplayStore) {
        // A replay neither reads nor changes the player's own profile and settings.
        std::shared_ptr<Engine::KeyValueStore> store = Engine::KeyValueStore::InMemory();
        for (const auto& [key, entry] : *launch->ReplayStore) store->Set(key, entry);
        c.BindInstance(std::move(store));
    } else {
        Engine::InstallStore(c, c.Resolve<Engine::Runtime>().Options());
    }
    c.Bind<Profile::ProfilerManager>();
    c.Bind<Profile::ControlSettingsManager>();
    c.Bind<Services::AnalyticsAttributionManager>();
    c.Bind<Services::AdsManager>();
}

void CoreInstaller::InstallModels(Engine::Container& c) const {
    c.Bind<Core::ScenesModel>();
    // models: score and level
    c.Bind<Match::PlayerScoreModel>();
    c.Bind<Match::LevelModel>();
}

void CoreInstaller::InstallTemplates(Engine::Container& c) const {
    UI::BindSubstrateFactory(c, c.Resolve<Engine::TemplateLibrary>(), _settings.UIManagerTemplates_.SubstractItem);
}

void CoreInstaller::InstallSignals(Engine::Container& c) {
    using namespace Signals;
    auto& bus = c.Resolve<Engine::SignalBus>();
    bus.DeclareSignal<OnUiSubstrateXBattonSignal>();
    bus.DeclareSignal<OnUIPresenterDestroySignal>();
    bus.DeclareSignal<OnAppStartedSignal>();
    bus.DeclareSignal<OnAppPausedSignal>();
    bus.DeclareSignal<OnAppFocusedSignal>();
    bus.DeclareSignal<OnAppQuitSignal>();
    bus.DeclareSignal<OnSceneEnterAppSignal>();
    bus.DeclareSignal<OnSceneTestGameSignal>();
    bus.DeclareSignal<OnSfxAudioPlay>();
    bus.DeclareSignal<OnMusicSettingsSignal>();
    bus.DeclareSignal<OnRewardedVideoAddBattareyFinishSignal>();
    bus.DeclareSignal<OnRewardedVideoContinuePlayRequestSignal>();
    bus.DeclareSignal<OnRewardedVideoAddBattareyPlayRequestSignal>();
    bus.DeclareSignal<OnAdsDiscardSignal>();
    // Fired by the advertising service's continue and interstitial paths, so declared too.
    bus.DeclareSignal<OnRewardedVideoContinueFinishSignal>();
    bus.DeclareSignal<OnNonRewardVideoFinishSignal>();
}

void SceneLoaderInstaller::InstallBindings(Engine::Container& c) {
    Engine::BindComponentOnNewObject<Core::SceneLoader>(c, "SceneLoader");
    Engine::BindComponentOnNewObject<Core::SceneLoaderController>(c, "SceneLoaderController");
}

}  // namespace App
