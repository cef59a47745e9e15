// The autopilot plays the whole loop in one headless run: from the start-up through the home
// screen's play button, a match, the result screen and the advert, back to the menu, twice,
// and then quits at the menu. Every press is a touch on the screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/Application.h"
#include "platform/base/Log.h"
#include "profile/ProfilerManager.h"
#include "ui/IUIManager.h"

namespace {

struct AutopilotLoop : ::testing::Test {
    AutopilotLoop() { Engine::Log::SetQuiet(true); }
    ~AutopilotLoop() override { Engine::Log::SetQuiet(false); }

    static App::CommandLine Options(const std::string& style) {
        const std::string d = ::testing::TempDir() + "tamberlok-autopilot-" + style + "-" + std::to_string(::getpid());
        std::filesystem::remove_all(d);
        App::CommandLine c;
        c.Headless = true;
        c.Seed = 11;
        c.AssetsDir = TAMBERLOK_ASSETS;
        c.DataDir = d;
        c.Autopilot = style;
        c.Matches = 2;
        return c;
    }
};

std::string Top(Engine::Runtime& rt) {
    std::string top;
    for (UI::IUIPresenter* p : rt.AppScope().Resolve<UI::IUIManager>().GetUIPool()) {
        if (p->SceneObject() != nullptr) top = p->SceneObject()->Name();
    }
    return top;
}

TEST_F(AutopilotLoop, PlaysTwoMatchesFromTheMenuAndTheProfileGrowsAfterEach) {
    App::Application app(Options("greedy"));
    app.Boot();
    Engine::Runtime& rt = app.GetRuntime();
    std::set<Engine::ScriptEvent::Kind> fed;
    rt.Input().SetFeedListener([&](const Engine::ScriptEvent& e) { fed.insert(e.kind); });
    const Profile::UserData& data = rt.AppScope().Resolve<Profile::ProfilerManager>().UserData();

    // Coins and experience each time the home screen comes up, the start-up's first.
    std::vector<std::pair<int, int>> atHome;
    bool home = false;
    while (!app.Finished() && rt.Time().RealTime() < 400.0) {
        app.Frame();
        const bool nowHome = Top(rt) == "HomeScreenPanel";
        if (nowHome && !home) atHome.emplace_back(data.Coins, data.Xp);
        home = nowHome;
    }
    ASSERT_TRUE(rt.QuitRequested()) << "it quits by itself after its matches";
    EXPECT_EQ(Top(rt), "HomeScreenPanel") << "at the menu";
    ASSERT_EQ(atHome.size(), 3U) << "the start-up's menu and one after each match";
    EXPECT_EQ(atHome[0], std::make_pair(0, 0));
    for (std::size_t i = 1; i < atHome.size(); ++i) {
        EXPECT_GT(atHome[i].first, atHome[i - 1].first) << "coins after match " << i;
        const int xp = atHome[i].second - atHome[i - 1].second;
        EXPECT_TRUE(xp == 10 || xp == 30) << "a loss gives 10, a win 30; match " << i << " gave " << xp;
    }
    EXPECT_EQ(data.NumOfPlays, 4) << "two plays counted per match";
    EXPECT_EQ(fed.count(Engine::ScriptEvent::Kind::Press), 0U) << "no button pressed by name";
    EXPECT_EQ(fed.count(Engine::ScriptEvent::Kind::Down), 1U);
    EXPECT_EQ(fed.count(Engine::ScriptEvent::Kind::Up), 1U);
}

}  // namespace
