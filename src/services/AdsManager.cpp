#include "services/AdsManager.h"

#include <algorithm>
#include <memory>

#include "platform/base/Log.h"
#include "platform/json/JsonValue.h"
#include "platform/sdk/Advertisement.h"
#include "platform/sdk/Monetization.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"

namespace Services {
namespace {
constexpr double kEveryFrame = 0.0;
constexpr double kVideoPoll = 0.25;
constexpr double kBannerPoll = 0.5;
}  // namespace

void AdsManager::Construct(Engine::SignalBus& bus, Engine::Advertisement& advertisement,
                           Engine::Monetization& monetization, Engine::Timers& timers, Engine::Time& time,
                           Engine::AdsSettings* settings, Engine::AdNetwork* network) {
    _signalBus = &bus;
    _advertisement = &advertisement;
    _monetization = &monetization;
    _timers = &timers;
    _time = &time;
    _network = network;
    if (settings != nullptr) {
        gameID = settings->GameId;
        testMode = settings->TestMode;
    }
}

void AdsManager::Initialize() {
    _disposables = std::make_unique<Engine::CompositeDisposable>();
    _advertisement->Initialize(gameID, testMode);
    _advertisement->SetDebugMode(true);
    _monetization->Initialize(gameID, testMode);
    Subscriptions();
}

void AdsManager::Subscriptions() {
    if (_subscribed) return;
    _subscribed = true;
    _signalBus->Subscribe<Signals::OnAdsDiscardSignal>(this, &AdsManager::AdsDiscard);
    _signalBus->Subscribe<Signals::OnRewardedVideoContinuePlayRequestSignal>(this, &AdsManager::RewardVideoPlay);
    _signalBus->Subscribe<Signals::OnRewardedVideoAddBattareyPlayRequestSignal>(
        this, &AdsManager::RewardAddBattareyVideoPlay);
}

void AdsManager::Dispose() {
    if (_disposables) _disposables->Dispose();
    _pending.clear();
    if (!_subscribed) return;
    _subscribed = false;
    _signalBus->Unsubscribe<Signals::OnAdsDiscardSignal>(this, &AdsManager::AdsDiscard);
    _signalBus->Unsubscribe<Signals::OnRewardedVideoContinuePlayRequestSignal>(this, &AdsManager::RewardVideoPlay);
    _signalBus->Unsubscribe<Signals::OnRewardedVideoAddBattareyPlayRequestSignal>(
        this, &AdsManager::RewardAddBattareyVideoPlay);
}

void AdsManager::AdsDiscard() { _adsShow = false; }

void AdsManager::RewardAddBattareyVideoPlay() {
    _adsShow = true;
    _rewardVideoRoutine = WaitForRewardBattareyAd();
}

void AdsManager::RewardVideoPlay() {
    _adsShow = true;
    _rewardVideoRoutine = WaitForRewardAd();
}

Engine::Disposable AdsManager::WaitForRewardBattareyAd() {
    return WaitUntilReady("WaitForRewardBattareyAd", rewardPlacement, kEveryFrame,
                          [this] { ShowRewarded(rewardPlacement, &AdsManager::AdBattareyFinished); });
}

Engine::Disposable AdsManager::WaitForRewardAd() {
    return WaitUntilReady("WaitForRewardAd", rewardPlacement, kEveryFrame,
                          [this] { ShowRewarded(rewardPlacement, &AdsManager::AdFinished); });
}

void AdsManager::ShowRewarded(const std::string& placement, Finished callback) {
    auto content =
        std::dynamic_pointer_cast<Engine::ShowAdPlacementContent>(_monetization->GetPlacementContent(placement));
    if (!content || !_adsShow) return;
    content->Show([this, callback](Engine::ShowResult r) { (this->*callback)(r); });
}

void AdsManager::AdBattareyFinished(Engine::ShowResult outcome) {
    if (outcome == Engine::ShowResult::Finished) _signalBus->Fire(Signals::OnRewardedVideoAddBattareyFinishSignal{});
}

void AdsManager::AdFinished(Engine::ShowResult outcome) {
    if (outcome == Engine::ShowResult::Finished) _signalBus->Fire(Signals::OnRewardedVideoContinueFinishSignal{});
}

void AdsManager::NonRewardShow(const Signals::OnNonRewardVideoRequestSignal& e) {
    _adsShow = true;
    _gamePaused = _gamePaused || e.GamePause;
    _videoRoutine = ShowAdWhenReady();
}

Engine::Disposable AdsManager::ShowAdWhenReady() {
    return WaitUntilReady("ShowAdWhenReady", videoPlacement, kVideoPoll, [this] {
        auto content = std::dynamic_pointer_cast<Engine::ShowAdPlacementContent>(
            _monetization->GetPlacementContent(videoPlacement));
        if (!content || !_adsShow) return;
        _time->SetTimeScale(0.0F);
        content->Show([this](Engine::ShowResult r) { NonRewardAdFinished(r); });
    });
}

void AdsManager::NonRewardAdFinished(Engine::ShowResult /*outcome*/) {
    _signalBus->Fire(Signals::OnNonRewardVideoFinishSignal{});
    if (_gamePaused) {
        _gamePaused = false;
        _time->SetTimeScale(1.0F);
    }
}

void AdsManager::BannerShow() {
    if (_advertisement->BannerIsLoaded() || _advertisement->IsReady(bannerPlacement)) {
        _advertisement->BannerShow(bannerPlacement);
        return;
    }
    _bannerRoutine = ShowBannerWhenReady();
}

Engine::Disposable AdsManager::ShowBannerWhenReady() {
    return WaitUntilReady("ShowBannerWhenReady", bannerPlacement, kBannerPoll, [this] {
        _advertisement->BannerSetPosition(Engine::BannerPosition::BottomCenter);
        LoadBanner();
    });
}

void AdsManager::LoadBanner() {
    if (_advertisement->BannerIsLoaded()) {
        OnLoadBannerSuccess();
        return;
    }
    _advertisement->BannerLoad(
        bannerPlacement, [this] { OnLoadBannerSuccess(); },
        [this](const std::string& message) { OnLoadBannerFail(message); });
}

void AdsManager::OnLoadBannerSuccess() {
    Engine::Log::Info("OnLoadBannerSuccess");
    _advertisement->BannerShow(bannerPlacement);
}

void AdsManager::OnLoadBannerFail(const std::string& message) {
    Engine::Log::Error("OnLoadBannerFail reason : " + message);
}

void AdsManager::BannerHide() {
    _bannerRoutine.Dispose();
    _advertisement->BannerHide(false);
}

Engine::Disposable AdsManager::WaitUntilReady(const std::string& name, const std::string& placement, double period,
                                              std::function<void()> whenReady) {
    const unsigned long id = ++_nextRoutine;
    _pending.push_back({id, name, placement});
    auto poll = std::make_shared<Engine::Disposable>();
    auto done = std::make_shared<bool>(false);
    auto check = [this, id, placement, poll, done, whenReady = std::move(whenReady)] {
        if (*done || !_advertisement->IsReady(placement)) return;
        *done = true;
        poll->Dispose();
        std::erase_if(_pending, [id](const Routine& r) { return r.id == id; });
        whenReady();
    };
    // The routine ends with the bag (Dispose) or when stopped through its handle.
    Engine::Disposable routine = Engine::Disposable::Create([this, id, poll, done] {
        *done = true;
        poll->Dispose();
        std::erase_if(_pending, [id](const Routine& r) { return r.id == id; });
    });
    _disposables->Add(routine);
    if (period == kEveryFrame) {
        *poll = _timers->EveryUpdate().Subscribe([check](const Engine::Unit&) { check(); });
        check();
    } else {
        *poll = _timers->Interval(period).Subscribe([check](const std::int64_t&) { check(); });
        check();
    }
    return routine;
}

std::string AdsManager::StateJson() const {
    Engine::JsonValue pending = Engine::JsonValue::MakeArray();
    for (const Routine& r : _pending) {
        Engine::JsonValue routine = Engine::JsonValue::MakeObject();
        routine.Set("routine", r.name);
        routine.Set("placement", r.placement);
        pending.Push(std::move(routine));
    }
    Engine::JsonValue state = Engine::JsonValue::MakeObject();
    state.Set("adsShow", _adsShow);
    state.Set("pending", std::move(pending));
    const Engine::AdNetwork::Showing* showing = _network != nullptr ? _network->Current() : nullptr;
    state.Set("showing", showing != nullptr ? Engine::JsonValue(showing->Placement) : Engine::JsonValue());
    return state.Dump();
}

}  // namespace Services
