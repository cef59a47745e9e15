#include "services/AnalyticsAttributionManager.h"

#include "platform/sdk/Attribution.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/SdkSettings.h"

namespace Services {

void AnalyticsAttributionManager::Construct(Engine::SignalBus& bus, Engine::GameAnalytics& analytics,
                                            Engine::Attribution& attribution, Engine::AttributionSettings* settings) {
    _signalBus = &bus;
    _analytics = &analytics;
    _attribution = &attribution;
    if (settings != nullptr) {
        _devKey = settings->DevKey;
        _appId = settings->AppId;
        _callbackObject = settings->CallbackObject;
    }
}

void AnalyticsAttributionManager::Initialize() {
    _disposables = std::make_unique<Engine::CompositeDisposable>();
    _analytics->Initialize();
    _attribution->SetDeveloperKey(_devKey);
    _attribution->SetAppId(_appId);
    _attribution->Init(_devKey, _callbackObject);
}

void AnalyticsAttributionManager::Dispose() {
    if (_disposables) _disposables->Dispose();
}

void AnalyticsAttributionManager::ReportNickname(Engine::GameAnalytics& analytics, const std::string& nickName) {
    analytics.NewResourceEvent(Engine::GAResourceFlowType::Source, "Nickname", 0.0f, "Name", nickName);
}

void AnalyticsAttributionManager::ReportPlayCount(Engine::GameAnalytics& analytics, int numOfPlays) {
    analytics.NewResourceEvent(Engine::GAResourceFlowType::Source, "NumOfPlays", static_cast<float>(numOfPlays),
                               "Attempts", "none");
}

void AnalyticsAttributionManager::ReportMatchEnd(Engine::GameAnalytics& analytics, bool won, int score) {
    analytics.NewProgressionEvent(won ? Engine::GAProgressionStatus::Complete : Engine::GAProgressionStatus::Fail,
                                  "Coins", score);
}

void AnalyticsAttributionManager::ReportSkinBought(Engine::GameAnalytics& analytics, int skinIndex) {
    analytics.NewProgressionEvent(Engine::GAProgressionStatus::Complete, "Skin", skinIndex);
}

}  // namespace Services
