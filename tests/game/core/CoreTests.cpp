#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/GDebug.h"
#include "core/LogCategory.h"
#include "core/ScenesModel.h"
#include "core/StaticConfig.h"

namespace App {
struct AppManager {};
}  // namespace App

namespace {

TEST(GDebug, LineFormatWithAndWithoutSenderAndCategory) {
    Engine::Log::BeginCapture();
    Engine::Log::SetQuiet(true);
    const App::AppManager sender;
    Core::GDebug::Log("Application start", &sender, Core::LogCategory::APP_MANAGER);
    Core::GDebug::LogWarning("no sender", Core::LogCategory::SCENE_LOADER);
    Core::GDebug::LogError("no category", &sender, "");
    Engine::Log::SetQuiet(false);
    EXPECT_EQ(Engine::Log::EndCapture(),
              "[ APP MANAGER ][App.AppManager] Application start\n"
              "[ SCENE LOADER ]no sender\n"
              "[UNKNOWN][App.AppManager] no category\n");
}

TEST(ScenesModel, GoSceneTwiceAsksOnceAndSubscribersSeeThePreviousCurrentScene) {
    Core::ScenesModel m;
    std::vector<std::string> seen;
    auto sub = m.Scene.Subscribe([&](const std::string& s) { seen.push_back(s + "|" + m.CurrentScene); });
    EXPECT_TRUE(m.GoScene("GameScene"));
    EXPECT_FALSE(m.GoScene("GameScene"));
    EXPECT_EQ(seen, (std::vector<std::string>{"|", "GameScene|"}));
    EXPECT_EQ(m.CurrentScene, "GameScene");
}

TEST(StaticConfig, NicknameListHasTheFixedFormAndSize) {
    const std::string names(Core::StaticConfig::NICKNAMES);
    std::vector<std::string> parts;
    std::stringstream ss(names);
    for (std::string p; std::getline(ss, p, ',');) parts.push_back(p);
    ASSERT_EQ(parts.size(), 567U);
    EXPECT_EQ(parts[0], "EatBullets");
    EXPECT_EQ(parts[1], "PR0_GGRAM3D");
    EXPECT_EQ(parts[2], "CollateralDamage");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].front() == ' ', i >= 7) << "entry " << i << " '" << parts[i] << "'";
    }
    const std::set<std::string> unique(parts.begin(), parts.end());
    EXPECT_LT(unique.size(), parts.size()) << "some names occur twice";
    EXPECT_TRUE(unique.contains(" Overkill") && unique.contains(" Dark Horse"));
}

}  // namespace
