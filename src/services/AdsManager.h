#pragma once
// The one service that talks to the advertising SDK. It starts the SDK, hears the ad
// requests on the signal bus, waits until the placement asked for has an ad ready, shows it
// and reports a rewarded video watched to the end with a signal. `_adsShow` is a latch that
// every request sets and OnAdsDiscardSignal clears: a waiting routine that finds it cleared
// shows nothing.

#include <string>
#include <vector>

#include "core/Signals.h"
#include "platform/di/Lifecycle.h"
#include "platform/di/SignalBus.h"
#include "platform/reactive/Disposable.h"
#include "platform/sdk/AdNetwork.h"

namespace Engine {
class Advertisement;
class Monetization;
class Time;
class Timers;
struct AdsSettings;
}  // namespace Engine

namespace Services {

class AdsManager : public Engine::IInitializable, public Engine::IDisposable {
public:
    void Construct(Engine::SignalBus& bus, Engine::Advertisement& advertisement, Engine::Monetization& monetization,
                   Engine::Timers& timers, Engine::Time& time, Engine::AdsSettings* settings,
                   Engine::AdNetwork* network);

    void Initialize() override;
    void Dispose() override;
    void Subscriptions();

    void BannerShow();
    void BannerHide();
    void NonRewardShow(const Signals::OnNonRewardVideoRequestSignal& e);
    void RewardVideoPlay();
    void RewardAddBattareyVideoPlay();
    void AdsDiscard();
    void LoadBanner();
    void OnLoadBannerSuccess();
    void OnLoadBannerFail(const std::string& message);
    void NonRewardAdFinished(Engine::ShowResult outcome);
    void AdFinished(Engine::ShowResult outcome);
    void AdBattareyFinished(Engine::ShowResult outcome);

    // The pending waiting routines and the latch, as JSON for the state dump.
    [[nodiscard]] std::string StateJson() const;
    [[nodiscard]] bool AdsShow() const { return _adsShow; }
    [[nodiscard]] int PendingRoutines() const { return static_cast<int>(_pending.size()); }

    std::string rewardPlacement = "rewardedVideo";  // NOLINT(readability-identifier-naming)
    std::string bannerPlacement = "PauseBanner";    // NOLINT(readability-identifier-naming)
    std::string videoPlacement = "video";           // NOLINT(readability-identifier-naming)
    bool testMode = false;                          // NOLINT(readability-identifier-naming)
    std::string gameID;                             // a setting, never logged

private:
    struct Routine {
        unsigned long id = 0;
        std::string name;
        std::string placement;
    };
    using Finished = void (AdsManager::*)(Engine::ShowResult);

    Engine::Disposable ShowBannerWhenReady();
    Engine::Disposable ShowAdWhenReady();
    Engine::Disposable WaitForRewardAd();
    Engine::Disposable WaitForRewardBattareyAd();
    // Polls `placement` (each frame, or every `period` seconds of game time) until it is
    // ready, then runs `whenReady` once.
    Engine::Disposable WaitUntilReady(const std::string& name, const std::string& placement, double period,
                                      std::function<void()> whenReady);
    void ShowRewarded(const std::string& placement, Finished callback);

    Engine::SignalBus* _signalBus = nullptr;
    Engine::Advertisement* _advertisement = nullptr;
    Engine::Monetization* _monetization = nullptr;
    Engine::Timers* _timers = nullptr;
    Engine::Time* _time = nullptr;
    const Engine::AdNetwork* _network = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposables;
    Engine::Disposable _bannerRoutine;
    Engine::Disposable _videoRoutine;
    Engine::Disposable _rewardVideoRoutine;
    bool _adsShow = true;
    bool _gamePaused = false;
    bool _subscribed = false;
    std::vector<Routine> _pending;
    unsigned long _nextRoutine = 0;
};

}  // namespace Services
