#pragma once
// Starts the game-analytics and the install-attribution SDKs when the application starts,
// with the attribution configuration values from the settings. The game sends its
// analytics events straight to Engine::GameAnalytics where they happen (the menu and match
// controllers, the skin selector); the Report* helpers below send each of them with the
// names the game's analytics use.

#include <memory>
#include <string>

#include "platform/di/Lifecycle.h"
#include "platform/di/SignalBus.h"
#include "platform/reactive/Disposable.h"

namespace Engine {
class Attribution;
class GameAnalytics;
struct AttributionSettings;
}  // namespace Engine

namespace Services {

class AnalyticsAttributionManager : public Engine::IInitializable, public Engine::IDisposable {
public:
    void Construct(Engine::SignalBus& bus, Engine::GameAnalytics& analytics, Engine::Attribution& attribution,
                   Engine::AttributionSettings* settings);

    void Initialize() override;
    void Dispose() override;

    // Play pressed on the home screen: the nickname it carried.
    static void ReportNickname(Engine::GameAnalytics& analytics, const std::string& nickName);
    // Right after the play counter was raised and saved.
    static void ReportPlayCount(Engine::GameAnalytics& analytics, int numOfPlays);
    // A match ended: lost (Fail) or won (Complete), with its score.
    static void ReportMatchEnd(Engine::GameAnalytics& analytics, bool won, int score);
    // A skin bought with coins.
    static void ReportSkinBought(Engine::GameAnalytics& analytics, int skinIndex);

private:
    Engine::SignalBus* _signalBus = nullptr;
    Engine::GameAnalytics* _analytics = nullptr;
    Engine::Attribution* _attribution = nullptr;
    std::string _devKey;
    std::string _appId;
    std::string _callbackObject;
    std::unique_ptr<Engine::CompositeDisposable> _disposables;
};

}  // namespace Services
