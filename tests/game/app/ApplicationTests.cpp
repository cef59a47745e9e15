#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Application.h"
#include "app/IStateManager.h"
#include "core/DelayService.h"
#include "core/ScenesModel.h"
#include "core/Signals.h"
#include "platform/base/Log.h"
#include "support/AllocationCounter.h"

namespace {

int CountOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) ++n;
    return n;
}

// The whole application, headless, in this process.
struct ApplicationTest : ::testing::Test {
    ApplicationTest() : app(Options()) {
        Engine::Log::SetQuiet(true);
        Engine::Log::BeginCapture();
        app.Boot();
    }
    ~ApplicationTest() override {
        Engine::Log::EndCapture();
        Engine::Log::SetQuiet(false);
    }
    static App::CommandLine Options() {
        App::CommandLine c;
        c.Headless = true;
        c.AssetsDir = TAMBERLOK_ASSETS;
        // A fresh folder per test: the profile store never touches the user's own.
        c.DataDir = ::testing::TempDir() + "tamberlok-app-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(c.DataDir);
        return c;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }
    Engine::Container* GameScope() {
        for (Engine::SceneInfo* s : app.GetRuntime().Scenes().LoadedScenes()) {
            if (s->Name == "GameScene") return app.GetRuntime().Scenes().ScopeOf(*s);
        }
        return nullptr;
    }
    App::CommandLine options;
    App::Application app;
};

TEST_F(ApplicationTest, GameSceneLoadsOneAndAHalfSecondsAfterStartAndEntersTheMenuOnItsFirstFrame) {
    Engine::Time& time = app.GetRuntime().Time();
    while (GameScope() == nullptr && time.RealTime() < 5.0) Frames(1);
    ASSERT_NE(GameScope(), nullptr);
    EXPECT_NEAR(time.RealTime(), 1.5, 1.0 / 60.0 + 1e-9) << "within one frame of 1.5 s";
    auto& sm = GameScope()->Resolve<App::IStateManager>();
    EXPECT_EQ(sm.CurrentState().Value(), App::StateType::EnterApp) << "the menu is entered on the scene's first frame";
    EXPECT_EQ(sm.PreviusState().Value(), App::StateType::Default);
    Frames(60);
    const std::string log = Engine::Log::EndCapture();
    Engine::Log::BeginCapture();
    EXPECT_EQ(CountOf(log, "AnterApp state to "), 1) << "exactly one state change";
    const std::vector<std::string> order = {"[ APP MANAGER ][App.AppManager] Application start",
                                            "[ SCENE LOADER ][Core.SceneLoaderController] Loading...",
                                            "[ SCENE LOADER ][Core.SceneLoaderController] Enter location : GameScene",
                                            "[ STATE MACHINE ][App.EnterAppState] EnterTypeStatus Start",
                                            "[ STATE MACHINE ][App.StateManager] AnterApp state to EnterApp"};
    std::size_t at = 0;
    for (const std::string& line : order) {
        const auto p = log.find(line + "\n", at);
        ASSERT_NE(p, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        at = p + line.size();
    }
}

TEST_F(ApplicationTest, ReloadingTheGameSceneRebuildsItsScopeWhileApplicationServicesKeepState) {
    Frames(100);
    Engine::Container* oldScope = GameScope();
    ASSERT_NE(oldScope, nullptr);
    // Leave the old state machine in the match state: a fresh one starts from Default.
    oldScope->Resolve<App::IStateManager>().ChangeState(App::StateType::Game);
    auto& delay = app.GetRuntime().AppScope().Resolve<Core::DelayService>();
    auto& scenes = app.GetRuntime().AppScope().Resolve<Core::ScenesModel>();
    int later = 0;
    delay.DelayedCall(10.0F, Core::Callback([&] { ++later; }), true);

    app.GetRuntime().Scenes().LoadSceneAsync(2, Engine::LoadSceneMode::Single);
    Frames(2);
    Engine::Container* newScope = GameScope();
    ASSERT_NE(newScope, nullptr);
    auto& states = newScope->Resolve<App::IStateManager>();
    // Comparing addresses would not do: the new machine may reuse the old one's memory.
    EXPECT_EQ(states.CurrentState().Value(), App::StateType::EnterApp);
    EXPECT_EQ(states.PreviusState().Value(), App::StateType::Default) << "a new state machine in a new scope";
    EXPECT_EQ(delay.DelayedCallsCount(), 1) << "the application scope's pending call survived";
    EXPECT_EQ(scenes.CurrentScene, "GameScene");

    Engine::Log::EndCapture();
    Engine::Log::BeginCapture();
    newScope->Resolve<Engine::SignalBus>().Fire(Signals::OnGameStateSignal{});
    const std::string log = Engine::Log::EndCapture();
    Engine::Log::BeginCapture();
    EXPECT_EQ(CountOf(log, "AnterApp state to Game"), 1) << "only the new scene's controller heard it:\n" << log;
    EXPECT_EQ(states.PreviusState().Value(), App::StateType::EnterApp);
}

TEST_F(ApplicationTest, AnIdleFrameOfTheRunningGameAllocatesNothing) {
    Frames(120);
    ASSERT_NE(GameScope(), nullptr);
    TestSupport::AllocationScope scope;
    Frames(60);
    EXPECT_EQ(scope.Count(), 0U);
}

TEST_F(ApplicationTest, PauseAndFocusAreLoggedAndChangeNothingElse) {
    Frames(100);
    Engine::Input& input = app.GetRuntime().Input();
    input.Pause(true);
    input.Pause(false);
    input.Focus(false);
    const std::string log = Engine::Log::EndCapture();
    Engine::Log::BeginCapture();
    EXPECT_NE(log.find("[ APP MANAGER ][App.AppManager] Application PAUSE: True\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[ APP MANAGER ][App.AppManager] Application PAUSE: False\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[ APP MANAGER ][App.AppManager] Application FOCUS: False\n"), std::string::npos) << log;
    EXPECT_EQ(app.GetRuntime().Time().TimeScale(), 1.0F);
}

}  // namespace

namespace {

TEST(ApplicationProbe, AutomatedRunsProbeALoopbackAddressUnlessToldOtherwise) {
    struct Case {
        const char* what;
        bool headless;
        bool virtualClock;
        std::string probeUrl;
        std::string expected;
    };
    const Case cases[] = {
        {"headless", true, false, "", "http://127.0.0.1:9/"},
        {"headless with --probe-url", true, false, "http://127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
        {"a benchmark on the virtual clock", false, true, "", "http://127.0.0.1:9/"},
    };
    Engine::Log::SetQuiet(true);
    for (const Case& c : cases) {
        App::CommandLine options;
        options.Headless = c.headless;
        options.VirtualClock = c.virtualClock;
        options.ProbeUrl = c.probeUrl;
        options.AssetsDir = TAMBERLOK_ASSETS;
        options.DataDir = ::testing::TempDir() + "tamberlok-probe-" + std::to_string(::getpid());
        if (!c.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        App::Application app(options);
        try {
            app.Boot();
        } catch (const App::StartupError&) {
            continue;  // no display for the window case on this machine
        }
        EXPECT_EQ(app.GetRuntime().AppScope().Resolve<Engine::WebSettings>().ProbeUrl, c.expected) << c.what;
        std::filesystem::remove_all(options.DataDir);
    }
    Engine::Log::SetQuiet(false);
}

}  // namespace
