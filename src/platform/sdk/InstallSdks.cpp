#include "platform/sdk/InstallSdks.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Advertisement.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/Monetization.h"
#include "platform/store/StoreSetup.h"
#include "platform/time/Time.h"

namespace Engine {
namespace {
constexpr double kHeadlessEpoch = 946684800.0;  // 2000-01-01T00:00:00Z

std::function<double()> UtcNow() {
    return [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration<double>(now).count();
    };
}
}  // namespace

SdkSettings LoadSdkSettings(const ModuleHost& host, const std::string& file) {
    const std::string path = file.empty() ? host.Options().assetsDir + "/settings/Sdk.json" : file;
    if (file.empty() && !std::filesystem::exists(path)) return {};
    return SdkSettings::Load(path);
}

void InstallSdks(ModuleHost& host, SdkSettings settings) {
    Container& scope = host.AppScope();
    const Time& time = host.Time();
    std::function<double()> stamp = UtcNow();
    if (host.Options().headless) stamp = [&time] { return kHeadlessEpoch + time.RealTime(); };

    auto log = std::make_shared<AnalyticsLog>(DataFolder(host.Options()) + "/" + settings.Analytics.FileName,
                                              settings.Analytics.MaxFileBytes, std::move(stamp));
    scope.BindInstance(std::make_shared<GameAnalytics>(*log, settings.Analytics));
    scope.BindInstance(std::make_shared<Attribution>(*log));
    scope.BindInstance(log);
    scope.BindInstance(std::make_shared<AttributionSettings>(settings.Attribution));
    scope.BindInstance(std::make_shared<AdsSettings>(settings.Ads));

    auto network = std::make_shared<AdNetwork>(settings.Ads, [&time] { return time.RealTime(); });
    AdNetwork& ref = *network;
    scope.BindInstance(std::make_shared<Advertisement>(ref));
    scope.BindInstance(std::make_shared<Monetization>(ref));
    scope.BindInstance(std::move(network));
    host.On(FramePhase::AfterInput, [&ref] { ref.Update(); });
}

}  // namespace Engine
