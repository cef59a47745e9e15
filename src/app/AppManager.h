#pragma once
// Starts the application: loads the configuration, asks for the game scene one second
// after start, and turns the platform's pause, focus and quit notifications into log lines
// and signals.

#include <memory>

#include "app/AppConfig.h"
#include "app/LaunchOptions.h"
#include "core/IDelayService.h"
#include "core/ScenesModel.h"
#include "platform/di/Lifecycle.h"
#include "platform/di/SignalBus.h"
#include "platform/input/Input.h"
#include "platform/reactive/Disposable.h"

namespace App {

class AppManager : public Engine::IInitializable, public Engine::IDisposable {
public:
    void Construct(Core::IDelayService& delay, Core::ScenesModel& scenes, Engine::SignalBus& signalBus,
                   Engine::Input& input, LaunchOptions& launch) {
        _delayService = &delay;
        _scenesModel = &scenes;
        _signalBus = &signalBus;
        _input = &input;
        _launch = &launch;
    }

    void Initialize() override;
    void Dispose() override;
    [[nodiscard]] const AppConfig* GetAppConfig() const { return _appConfig.get(); }

private:
    void OnEnterAppScene();
    void ScheduleGameScene();

    Core::IDelayService* _delayService = nullptr;
    Core::ScenesModel* _scenesModel = nullptr;
    Engine::SignalBus* _signalBus = nullptr;
    Engine::Input* _input = nullptr;
    LaunchOptions* _launch = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposables;
    std::unique_ptr<AppConfig> _appConfig;
};

}  // namespace App
