#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/Log.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/GameAnalytics.h"

namespace {

namespace fs = std::filesystem;

struct AnalyticsTest : ::testing::Test {
    AnalyticsTest() : folder(fs::temp_directory_path() / ("tamberlok_analytics_" + std::to_string(getpid()))) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~AnalyticsTest() override { fs::remove_all(folder); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path folder;
    double clock = 1798133596.25;  // 2026-12-24T17:33:16.250Z
};

TEST_F(AnalyticsTest, EveryEventIsOneExactLineAndNoKeyIsEverWritten) {
    Engine::AnalyticsLog log((folder / "analytics.jsonl").string(), 1 << 20, [this] { return clock; });
    Engine::AnalyticsSettings settings;
    settings.GameKey = "game-key-0123456789";
    settings.SecretKey = "secret-abcdefghij";
    Engine::GameAnalytics analytics(log, settings);
    Engine::Attribution attribution(log);

    analytics.NewProgressionEvent(Engine::GAProgressionStatus::Fail, "Coins", 3);  // before start: dropped
    analytics.Initialize();
    attribution.SetDeveloperKey("TbqWnoZkfaRgdVyxPhEuMs");
    attribution.SetAppId("YOUR_ANDROID_PACKAGE_NAME_HERE");
    attribution.Init("TbqWnoZkfaRgdVyxPhEuMs", "AttributionCallbacks");
    clock += 61.5;
    analytics.NewResourceEvent(Engine::GAResourceFlowType::Source, "Nickname", 0, "Name", "Kni\"fey");
    analytics.NewResourceEvent(Engine::GAResourceFlowType::Source, "NumOfPlays", 3, "Attempts", "none");
    analytics.NewResourceEvent(Engine::GAResourceFlowType::Sink, "Coins", 2.5f, "Skin", "4");
    analytics.NewProgressionEvent(Engine::GAProgressionStatus::Fail, "Coins", 37);
    analytics.NewProgressionEvent(Engine::GAProgressionStatus::Complete, "Skin", 4);

    const std::string expected =
        R"({"time":"2026-12-24T17:33:16.250Z","kind":"start","service":"analytics","configured":true})"
        "\n"
        R"({"time":"2026-12-24T17:33:16.250Z","kind":"start","service":"attribution","appId":"YOUR_ANDROID_PACKAGE_NAME_HERE","callbackObject":"AttributionCallbacks","configured":true})"
        "\n"
        R"({"time":"2026-12-24T17:34:17.750Z","kind":"resource","flow":"Source","currency":"Nickname","amount":0,"itemType":"Name","itemId":"Kni\"fey"})"
        "\n"
        R"({"time":"2026-12-24T17:34:17.750Z","kind":"resource","flow":"Source","currency":"NumOfPlays","amount":3,"itemType":"Attempts","itemId":"none"})"
        "\n"
        R"({"time":"2026-12-24T17:34:17.750Z","kind":"resource","flow":"Sink","currency":"Coins","amount":2.5,"itemType":"Skin","itemId":"4"})"
        "\n"
        R"({"time":"2026-12-24T17:34:17.750Z","kind":"progression","status":"Fail","progression":"Coins","score":37})"
        "\n"
        R"({"time":"2026-12-24T17:34:17.750Z","kind":"progression","status":"Complete","progression":"Skin","score":4})"
        "\n";
    const std::string text = Read(folder / "analytics.jsonl");
    EXPECT_EQ(text, expected);
    for (const char* key : {"TbqWnoZkfaRgdVyxPhEuMs", "game-key", "secret-"}) {
        EXPECT_EQ(text.find(key), std::string::npos) << key;
    }
}

TEST_F(AnalyticsTest, TheFileRollsOverBeforeItGrowsPastItsLimit) {
    const fs::path file = folder / "analytics.jsonl";
    constexpr long kLimit = 400;
    Engine::AnalyticsLog log(file.string(), kLimit, [this] { return clock; });
    Engine::GameAnalytics analytics(log, {});
    analytics.Initialize();
    for (int i = 0; i < 20; ++i) {
        analytics.NewProgressionEvent(Engine::GAProgressionStatus::Complete, "Coins", i);
        ASSERT_LE(static_cast<long>(fs::file_size(file)), kLimit) << "after event " << i;
    }
    ASSERT_TRUE(fs::exists(log.RolledPath()));
    EXPECT_LE(static_cast<long>(fs::file_size(log.RolledPath())), kLimit);
    const std::string last = Read(file);
    EXPECT_NE(last.find("\"score\":19}\n"), std::string::npos) << last;
    EXPECT_EQ(last.back(), '\n');
}

TEST_F(AnalyticsTest, AWriteFailureDropsTheEventWithOneWarningAndNeverThrows) {
    fs::create_directories(folder / "analytics.jsonl");  // a folder where the file should be
    Engine::AnalyticsLog log((folder / "analytics.jsonl").string(), 1 << 20, [this] { return clock; });
    Engine::GameAnalytics analytics(log, {});
    Engine::Log::SetQuiet(true);
    Engine::Log::BeginCapture();
    EXPECT_NO_THROW({
        analytics.Initialize();
        for (int i = 0; i < 3; ++i) analytics.NewProgressionEvent(Engine::GAProgressionStatus::Fail, "Coins", i);
    });
    const std::string logText = Engine::Log::EndCapture();
    Engine::Log::SetQuiet(false);
    const auto first = logText.find("cannot record events");
    ASSERT_NE(first, std::string::npos) << logText;
    EXPECT_EQ(logText.find("cannot record events", first + 1), std::string::npos) << logText;
}

}  // namespace
