// The match controller's results in the running game: experience and levels, coins with
// and without the video, a failed video, one result per match, and the settings repair of
// a fresh profile. The game scene starts straight away; the signals are the ones the
// screens send.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ForgetWorlds.h"
#include "app/Application.h"
#include "app/IStateManager.h"
#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/base/Log.h"
#include "platform/di/SignalBus.h"
#include "platform/store/KeyValueStore.h"
#include "profile/Profiler.h"
#include "profile/ProfilerManager.h"

namespace {

struct MatchRun {
    // `keep`: start on the profile an earlier run left in the same folder.
    explicit MatchRun(const std::string& name, const std::string& ads = "normal", bool keep = false)
        : dir(Fresh(Dir(name), keep)), app(Options(dir, ads)) {
        Engine::Log::SetQuiet(true);
        FlowTesting::ForgetEarlierWorlds();
        app.Boot();
        app.Frame();
    }
    ~MatchRun() { Engine::Log::SetQuiet(false); }
    static std::string Dir(const std::string& name) {
        return ::testing::TempDir() + "tamberlok-result-" + std::to_string(::getpid()) + "-" + name;
    }
    static std::string Fresh(const std::string& d, bool keep) {
        if (!keep) std::filesystem::remove_all(d);
        return d;
    }
    static App::CommandLine Options(const std::string& d, const std::string& ads) {
        App::CommandLine c;
        c.Headless = true;
        c.Seed = 11;
        c.AssetsDir = TAMBERLOK_ASSETS;
        c.Scene = "GameScene";
        c.DataDir = d;
        c.Ads = ads;
        return c;
    }
    Engine::Runtime& Rt() { return app.GetRuntime(); }
    Engine::Container& Scene() {
        for (Engine::SceneInfo* s : Rt().Scenes().LoadedScenes()) {
            if (s->Name == "GameScene") return *Rt().Scenes().ScopeOf(*s);
        }
        throw std::runtime_error("no game scene");
    }
    Engine::SignalBus& Bus() { return Scene().Resolve<Engine::SignalBus>(); }
    App::StateType State() { return Scene().Resolve<App::IStateManager>().CurrentState().Value(); }
    Profile::UserData& Data() { return Rt().AppScope().Resolve<Profile::ProfilerManager>().UserData(); }
    void SetScore(int score) { Rt().AppScope().Resolve<::Match::PlayerScoreModel>().Score()->SetValue(score); }
    std::string Stored() {
        auto text = Rt().AppScope().Resolve<Engine::KeyValueStore>().GetString(Profile::Profiler::Key("UserData"));
        return text ? *text : std::string();
    }
    void Seconds(double s) {
        const double end = Rt().Time().RealTime() + s;
        while (Rt().Time().RealTime() + 1e-9 < end) app.Frame();
    }
    // Play pressed on the home screen, then the loading screen's two seconds.
    void Play() {
        Bus().Fire(Signals::OnEnterAppPlayBtnSignal{"Tester"});
        Seconds(2.2);
    }
    int ResultLines() {
        std::ifstream in(dir + "/analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("\"progression\":\"Coins\"") != std::string::npos;
        return n;
    }
    std::string dir;
    App::Application app;
};

struct XpCase {
    const char* name;
    int xp;
    bool win;
    int level;
    int xpAfter;
};

TEST(MatchResult, ExperienceAndLevelPerResult) {
    const XpCase cases[] = {
        {"win90", 90, true, 2, 20},
        {"loss90", 90, false, 2, 0},
        {"loss80", 80, false, 1, 90},
        {"win0", 0, true, 1, 30},
    };
    for (const XpCase& c : cases) {
        SCOPED_TRACE(c.name);
        MatchRun m(c.name);
        m.Data().Xp = c.xp;
        m.Play();
        ASSERT_EQ(m.State(), App::StateType::Game);
        if (c.win) {
            m.Bus().Fire(Signals::OnWaveCompleteSignal{});
        } else {
            m.Bus().Fire(Signals::OnGameOverSignal{});
        }
        EXPECT_EQ(m.Data().Level, c.level);
        EXPECT_EQ(m.Data().Xp, c.xpAfter);
        EXPECT_NE(m.Stored().find("\"Xp\":" + std::to_string(c.xpAfter) + ",\"Level\":" + std::to_string(c.level)),
                  std::string::npos)
            << m.Stored();
        EXPECT_EQ(m.Rt().Time().TimeScale(), 0.0F);
    }
}

struct CoinCase {
    const char* name;
    const char* ads;
    bool doubled;
    bool videoWatched;
    int coins;
};

TEST(MatchResult, CoinsWithAndWithoutTheVideo) {
    const CoinCase cases[] = {
        {"continue", "normal", false, false, 37},
        {"watched", "normal", true, true, 74},
        {"failed", "fail", true, false, 37},
    };
    for (const CoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        MatchRun m(c.name, c.ads);
        m.Play();
        m.SetScore(37);
        m.Bus().Fire(Signals::OnGameOverSignal{});
        if (c.doubled) {
            m.Bus().Fire(Signals::OnGameHomeBtnSignal{37, true});
            m.Seconds(10.0);
            EXPECT_EQ(m.Data().Coins, 0) << "the video alone pays nothing";
            EXPECT_EQ(m.State(), App::StateType::Game) << "the result screen waits";
            if (c.videoWatched) m.Bus().Fire(Signals::OnRewardedVideoAddBattareyFinishSignal{});
        }
        if (!c.videoWatched) m.Bus().Fire(Signals::OnGameHomeBtnSignal{37, false});
        EXPECT_EQ(m.Data().Coins, c.coins);
        // A second press while the reload runs pays nothing more.
        m.Bus().Fire(Signals::OnGameHomeBtnSignal{37, false});
        m.Bus().Fire(Signals::OnRewardedVideoAddBattareyFinishSignal{});
        EXPECT_EQ(m.Data().Coins, c.coins);
        m.Seconds(0.5);
        EXPECT_EQ(m.State(), App::StateType::EnterApp) << "the reloaded scene starts at the menu";
        EXPECT_EQ(m.Rt().Time().TimeScale(), 1.0F);
        EXPECT_EQ(m.Data().Coins, c.coins);
    }
}

TEST(MatchResult, ASecondEndSignalInOneMatchIsIgnored) {
    const bool firstIsWin[] = {true, false};
    for (const bool win : firstIsWin) {
        SCOPED_TRACE(win ? "won, then the character destroyed" : "lost twice");
        MatchRun m(win ? "twice-win" : "twice-loss");
        m.Play();
        if (win) m.Bus().Fire(Signals::OnWaveCompleteSignal{});
        if (!win) m.Bus().Fire(Signals::OnGameOverSignal{});
        const std::string stored = m.Stored();
        m.Bus().Fire(Signals::OnGameOverSignal{});
        m.Bus().Fire(Signals::OnWaveCompleteSignal{});
        EXPECT_EQ(m.Data().Xp, win ? 30 : 10);
        EXPECT_EQ(m.Stored(), stored);
        EXPECT_EQ(m.ResultLines(), 1);
        // Leaving tears the match down (the player's character among it): still one result.
        m.Bus().Fire(Signals::OnGameHomeBtnSignal{0, false});
        m.Seconds(0.5);
        EXPECT_EQ(m.Data().Xp, win ? 30 : 10);
        EXPECT_EQ(m.ResultLines(), 1);
        EXPECT_EQ(m.Rt().Time().TimeScale(), 1.0F);
    }
}

TEST(MatchResult, AFreshProfileWithoutHapticsKeepsEverySwitchOffAcrossStarts) {
    const std::string off = "\"Settings\":{\"Vibration\":false,\"Music\":false,\"SFX\":false}";
    {
        MatchRun m("fresh");
        EXPECT_NE(m.Stored().find(off), std::string::npos) << m.Stored();
        EXPECT_EQ(m.Data().NumOfPlays, 0);
        m.Play();
        EXPECT_EQ(m.Data().NumOfPlays, 2) << "one on the button, one at the match start";
    }
    MatchRun again("fresh", "normal", true);
    EXPECT_NE(again.Stored().find(off), std::string::npos) << again.Stored();
    EXPECT_EQ(again.Data().NumOfPlays, 2);
}

}  // namespace
