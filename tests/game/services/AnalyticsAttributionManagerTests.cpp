#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/engine/Runtime.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/InstallSdks.h"
#include "services/AnalyticsAttributionManager.h"

namespace {

TEST(AnalyticsAttributionManager, StartsBothServicesAndWritesEveryGameEventExactly) {
    const auto data = std::filesystem::temp_directory_path() / ("tamberlok_aam_" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    {
        Engine::RuntimeOptions o;
        o.dataDir = data.string();
        Engine::Runtime runtime(o, std::make_unique<Engine::VirtualClock>());
        Engine::SdkSettings s;
        s.Attribution = {"TbqWnoZkfaRgdVyxPhEuMs", "com.example.tamberlok", "AttributionCallbacks"};
        s.Analytics.GameKey = "gk-secret-value";
        Engine::InstallSdks(runtime, s);
        runtime.AppScope().Bind<Services::AnalyticsAttributionManager>();
        runtime.StartApplication();
        for (int i = 0; i <= 90; ++i) runtime.Frame();  // the first frame is at 0 s, the 91st at 1.5 s

        auto& a = runtime.AppScope().Resolve<Engine::GameAnalytics>();
        using M = Services::AnalyticsAttributionManager;
        M::ReportNickname(a, "");
        M::ReportPlayCount(a, 7);
        M::ReportMatchEnd(a, false, 37);
        M::ReportMatchEnd(a, true, 12);
        M::ReportSkinBought(a, 3);
    }
    std::ifstream in(data / "analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove_all(data);
    const std::string t = "2000-01-01T00:00:01.500Z";
    EXPECT_EQ(
        text.str(),
        R"({"time":"2000-01-01T00:00:00.000Z","kind":"start","service":"analytics","configured":true})"
        "\n"
        R"({"time":"2000-01-01T00:00:00.000Z","kind":"start","service":"attribution","appId":"com.example.tamberlok","callbackObject":"AttributionCallbacks","configured":true})"
        "\n"
        R"({"time":")" +
            t +
            R"(","kind":"resource","flow":"Source","currency":"Nickname","amount":0,"itemType":"Name","itemId":""})"
            "\n"
            R"({"time":")" +
            t +
            R"(","kind":"resource","flow":"Source","currency":"NumOfPlays","amount":7,"itemType":"Attempts","itemId":"none"})"
            "\n"
            R"({"time":")" +
            t +
            R"(","kind":"progression","status":"Fail","progression":"Coins","score":37})"
            "\n"
            R"({"time":")" +
            t +
            R"(","kind":"progression","status":"Complete","progression":"Coins","score":12})"
            "\n"
            R"({"time":")" +
            t +
            R"(","kind":"progression","status":"Complete","progression":"Skin","score":3})"
            "\n");
}

}  // namespace
