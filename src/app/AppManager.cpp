#include "app/AppManager.h"

#include "core/GDebug.h"
#include "core/LogCategory.h"
#include "core/Signals.h"
#include "core/StaticConfig.h"

namespace App {
namespace {
const char* BoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

void AppManager::Initialize() {
    Core::GDebug::Log("Application start", this, Core::LogCategory::APP_MANAGER);
    _disposables = std::make_unique<Engine::CompositeDisposable>();
    _appConfig = AppConfig::Initialize(_launch->AssetsDir);

    _signalBus->Subscribe<Signals::OnSceneEnterAppSignal>(this, &AppManager::OnEnterAppScene);
    _disposables->Add(_input->OnApplicationPause().Subscribe([this](const bool& paused) {
        Core::GDebug::Log(std::string("Application PAUSE: ") + BoolText(paused), this, Core::LogCategory::APP_MANAGER);
        _signalBus->Fire(Signals::OnAppPausedSignal{paused});
    }));
    _disposables->Add(_input->OnApplicationFocus().Subscribe([this](const bool& focused) {
        Core::GDebug::Log(std::string("Application FOCUS: ") + BoolText(focused), this, Core::LogCategory::APP_MANAGER);
        _signalBus->Fire(Signals::OnAppFocusedSignal{focused});
    }));
    _disposables->Add(_input->OnApplicationQuit().First().Subscribe([this](const Engine::Unit&) {
        Core::GDebug::Log("Application QUIT", this, Core::LogCategory::APP_MANAGER);
        _signalBus->Fire(Signals::OnAppQuitSignal{});
    }));

    // A development start into one scene has no start-up sequence.
    if (_launch->StartScene.empty()) ScheduleGameScene();
}

void AppManager::ScheduleGameScene() {
    _delayService->DelayedCall(1.0F, Core::Callback([this] {
                                   _scenesModel->GoScene(std::string(Core::StaticConfig::SCENE_APPLICATION_NAME));
                               }),
                               true);
}

void AppManager::OnEnterAppScene() { ScheduleGameScene(); }

void AppManager::Dispose() {
    _signalBus->Unsubscribe<Signals::OnSceneEnterAppSignal>(this, &AppManager::OnEnterAppScene);
    if (_disposables) _disposables->Dispose();
}

}  // namespace App
