// The whole loop twice in one headless run, driven by a script as a player would drive it:
// the menu, a nickname typed, play, a match steered by the script, the result, coins
// (doubled after a watched video the first time; a skipped video and the continue button
// the second time), back at the menu. The stored profile and the analytics lines are
// checked whole at every step.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ForgetWorlds.h"
#include "HeadlessOptions.h"
#include "app/Application.h"
#include "app/IStateManager.h"
#include "match/PlayerScoreModel.h"
#include "platform/base/Log.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/store/KeyValueStore.h"
#include "profile/Profiler.h"
#include "profile/ProfilerManager.h"
#include "services/AdsManager.h"
#include "ui/IUIManager.h"

namespace {

constexpr double kUnixTimeOf2000 = 946684800.0;

// Steers in slow circles through most of each match; presses at fixed times after the
// matches' ends (a result screen waits for its buttons, so an early end changes nothing).
std::string LoopScript() {
    std::ostringstream s;
    s << "2.0 press HomeScreenPanel/NicknameTextbox\n2.2 text Knifey\n3.0 press HomeScreenPanel/PlayButton\n";
    auto steer = [&s](double from, double to) {
        s << from << " down 270 300\n";
        for (double t = from + 0.5; t < to; t += 0.5) {
            s << t << " move " << 270 + static_cast<int>(90 * std::cos(t * 0.35)) << " "
              << 300 + static_cast<int>(90 * std::sin(t * 0.35)) << "\n";
        }
        s << to << " up 270 300\n";
    };
    steer(5.5, 80.0);
    // First result: double the coins and watch the video to its end.
    s << "100.0 press LosePanel/Earn2xButton\n100.0 press WinPanel/Earn2xButton\n";
    s << "109.0 press AdOverlay/CloseButton\n";
    s << "112.0 press HomeScreenPanel/PlayButton\n";
    steer(115.0, 190.0);
    // Second result: ask for the video, skip it, then leave with the plain reward.
    s << "210.0 press LosePanel/Earn2xButton\n210.0 press WinPanel/Earn2xButton\n";
    s << "214.0 press AdOverlay/SkipButton\n";
    s << "216.0 press LosePanel/ContinueButton\n216.0 press WinPanel/ContinueButton\n";
    return s.str();
}

std::string StoredProfile(int coins, int xp, int level, int plays) {
    return "{\"Coins\":" + std::to_string(coins) + ",\"Xp\":" + std::to_string(xp) +
           ",\"Level\":" + std::to_string(level) + ",\"SelectedSkin\":0,\"NumOfPlays\":" + std::to_string(plays) +
           ",\"NickName\":\"PlayerKnifey\",\"Settings\":{\"Vibration\":false,\"Music\":false,\"SFX\":false},"
           "\"LevelScore\":[{\"ID\":1,\"Available\":true,\"Count\":0}],"
           "\"SkinsList\":[{\"ID\":0,\"Available\":true,\"Count\":0}]}";
}

std::string Stamp(double realTime) { return Engine::AnalyticsLog::FormatTime(kUnixTimeOf2000 + realTime); }

std::string ResourceLine(double t, const std::string& currency, int amount, const std::string& type,
                         const std::string& id) {
    return "{\"time\":\"" + Stamp(t) + "\",\"kind\":\"resource\",\"flow\":\"Source\",\"currency\":\"" + currency +
           "\",\"amount\":" + std::to_string(amount) + ",\"itemType\":\"" + type + "\",\"itemId\":\"" + id + "\"}";
}

std::string ResultLine(double t, bool won, int score) {
    return "{\"time\":\"" + Stamp(t) + "\",\"kind\":\"progression\",\"status\":\"" + (won ? "Complete" : "Fail") +
           "\",\"progression\":\"Coins\",\"score\":" + std::to_string(score) + "}";
}

struct GameLoopTest : ::testing::Test {
    GameLoopTest() : dir(Folder()), app(Options(dir)) {
        Engine::Log::SetQuiet(true);
        FlowTesting::ForgetEarlierWorlds();
        app.Boot();
    }
    ~GameLoopTest() override { Engine::Log::SetQuiet(false); }

    static std::string Folder() {
        std::string d = ::testing::TempDir() + "tamberlok-loop-" + std::to_string(::getpid());
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        std::ofstream(d + "/loop.txt") << LoopScript();
        return d;
    }
    static App::CommandLine Options(const std::string& d) {
        return FlowTesting::HeadlessOptions(d, d + "/loop.txt", 3);
    }

    Engine::Runtime& Rt() { return app.GetRuntime(); }
    double Now() { return Rt().Time().RealTime(); }
    void RunTo(double t) {
        while (Now() + 1e-9 < t) app.Frame();
    }
    // Runs frame by frame until `done` holds; false at the time limit.
    template <class F>
    bool RunUntil(F done, double limit) {
        while (!done()) {
            if (Now() > limit) return false;
            app.Frame();
        }
        return true;
    }
    std::vector<std::string> Screens() {
        std::vector<std::string> names;
        for (UI::IUIPresenter* p : Rt().AppScope().Resolve<UI::IUIManager>().GetUIPool()) {
            if (p->SceneObject() != nullptr) names.push_back(p->SceneObject()->Name());
        }
        return names;
    }
    std::string Top() {
        const std::vector<std::string> s = Screens();
        return s.empty() ? std::string() : s.back();
    }
    App::StateType State() {
        for (Engine::SceneInfo* s : Rt().Scenes().LoadedScenes()) {
            if (Engine::Container* scope = Rt().Scenes().ScopeOf(*s)) {
                if (auto* sm = scope->TryResolve<App::IStateManager>()) return sm->CurrentState().Value();
            }
        }
        return App::StateType::Default;
    }
    std::string Stored() {
        auto text = Rt().AppScope().Resolve<Engine::KeyValueStore>().GetString(Profile::Profiler::Key("UserData"));
        return text ? *text : std::string("(none)");
    }
    Profile::UserData& Data() { return Rt().AppScope().Resolve<Profile::ProfilerManager>().UserData(); }
    int Score() { return Rt().AppScope().Resolve<Match::PlayerScoreModel>().Score()->Value(); }
    // The analytics lines after the two start lines of the services.
    std::vector<std::string> Events() {
        std::ifstream in(dir + "/data/analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"kind\":\"start\"") == std::string::npos) lines.push_back(line);
        }
        return lines;
    }
    bool OnResult() { return Top() == "LosePanel" || Top() == "WinPanel"; }

    std::string dir;
    App::Application app;
};

TEST_F(GameLoopTest, TwoMatchesFromTheMenuBackToTheMenuPayAndStoreWhatTheyShould) {
    RunTo(2.9);
    ASSERT_EQ(State(), App::StateType::EnterApp);
    EXPECT_EQ(Screens(), std::vector<std::string>{"HomeScreenPanel"});
    EXPECT_EQ(Stored(), StoredProfile(0, 0, 1, 0)) << "settings repaired all off; the typed name stored";
    EXPECT_TRUE(Events().empty());

    RunTo(3.1);
    ASSERT_EQ(State(), App::StateType::Game);
    EXPECT_EQ(Top(), "LoadingPanel");
    EXPECT_EQ(Stored(), StoredProfile(0, 0, 1, 2)) << "one play counted on the button, one at the match start";
    std::vector<std::string> events = {ResourceLine(3.0, "Nickname", 0, "Name", "PlayerKnifey"),
                                       ResourceLine(3.0, "NumOfPlays", 1, "Attempts", "none")};
    EXPECT_EQ(Events(), events);
    RunTo(5.2);
    EXPECT_EQ(Top(), "GameplayPanel");

    // First match: its result.
    ASSERT_TRUE(RunUntil([&] { return OnResult(); }, 99.0)) << "the match ends by the clock at the latest";
    const double end1 = Now();
    const bool won1 = Top() == "WinPanel";
    const int score1 = Score();
    const int xp1 = won1 ? 30 : 10;
    EXPECT_EQ(Rt().Time().TimeScale(), 0.0F);
    EXPECT_EQ(Stored(), StoredProfile(0, xp1, 1, 2));
    events.push_back(ResultLine(end1, won1, score1));
    EXPECT_EQ(Events(), events);

    // The doubled reward after the whole video, then the menu again.
    RunTo(104.0);
    EXPECT_NE(Rt().AppScope().Resolve<Services::AdsManager>().StateJson().find("\"showing\":\"rewardedVideo\""),
              std::string::npos)
        << "the video plays over the result screen";
    EXPECT_EQ(Data().Coins, 0) << "nothing paid before the video ends";
    ASSERT_TRUE(RunUntil([&] { return State() == App::StateType::EnterApp; }, 111.0));
    RunTo(111.0);
    EXPECT_EQ(Screens(), std::vector<std::string>{"HomeScreenPanel"});
    EXPECT_EQ(Data().Coins, 2 * score1);
    EXPECT_EQ(Data().Xp, xp1);
    EXPECT_EQ(Rt().Time().TimeScale(), 1.0F);
    EXPECT_EQ(Stored(), StoredProfile(0, xp1, 1, 2)) << "the coins are written by the next save";
    EXPECT_EQ(Events(), events);

    // Second match.
    RunTo(112.1);
    ASSERT_EQ(State(), App::StateType::Game);
    EXPECT_EQ(Stored(), StoredProfile(2 * score1, xp1, 1, 4));
    events.push_back(ResourceLine(112.0, "Nickname", 0, "Name", "PlayerKnifey"));
    events.push_back(ResourceLine(112.0, "NumOfPlays", 3, "Attempts", "none"));
    EXPECT_EQ(Events(), events);
    ASSERT_TRUE(RunUntil([&] { return OnResult(); }, 209.0));
    const double end2 = Now();
    const bool won2 = Top() == "WinPanel";
    const int score2 = Score();
    const int xp2 = xp1 + (won2 ? 30 : 10);
    EXPECT_EQ(Stored(), StoredProfile(2 * score1, xp2 % 100, 1 + xp2 / 100, 4));
    events.push_back(ResultLine(end2, won2, score2));
    EXPECT_EQ(Events(), events);

    // A skipped video pays nothing and leaves the result screen waiting.
    RunTo(215.5);
    EXPECT_EQ(State(), App::StateType::Game);
    EXPECT_EQ(Top(), won2 ? "WinPanel" : "LosePanel");
    EXPECT_EQ(Data().Coins, 2 * score1);
    EXPECT_EQ(Rt().Time().TimeScale(), 0.0F);
    // The continue button still leaves, with the plain reward.
    ASSERT_TRUE(RunUntil([&] { return State() == App::StateType::EnterApp; }, 218.0));
    RunTo(218.0);
    EXPECT_EQ(Screens(), std::vector<std::string>{"HomeScreenPanel"});
    EXPECT_EQ(Data().Coins, 2 * score1 + score2);
    EXPECT_EQ(Data().NumOfPlays, 4);
    EXPECT_EQ(Events(), events);
    EXPECT_GT(score1 + score2, 0) << "the script's steering gathered knives";
}

}  // namespace
