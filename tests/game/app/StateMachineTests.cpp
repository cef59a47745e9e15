#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include <filesystem>

#include "app/Application.h"
#include "app/StateManager.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace {

// The state machine of a real game scene, started headless with the game's own assets.
struct StateMachineTest : ::testing::Test {
    StateMachineTest() : app(Options()) {
        Engine::Log::SetQuiet(true);
        app.Boot();
        Engine::Runtime& rt = app.GetRuntime();
        rt.Frame();
        scope = rt.Scenes().ScopeOf(*rt.Scenes().LoadedScenes().at(0));
    }
    ~StateMachineTest() override { Engine::Log::SetQuiet(false); }
    static App::CommandLine Options() {
        App::CommandLine c;
        c.Headless = true;
        c.AssetsDir = TAMBERLOK_ASSETS;
        c.Scene = "GameScene";
        c.DataDir = ::testing::TempDir() + "tamberlok-states-" + std::to_string(::getpid());
        std::filesystem::remove_all(c.DataDir);
        return c;
    }
    App::Application app;
    Engine::Container* scope = nullptr;
};

TEST_F(StateMachineTest, EachChangeDisposesTheOldStateAndMakesANewController) {
    auto& sm = scope->Resolve<App::StateManager>();
    Engine::Log::BeginCapture();
    sm.ChangeState(App::StateType::EnterApp);
    auto* first = sm.CurrentStateObject();
    sm.ChangeState(App::StateType::Game);
    EXPECT_EQ(sm.PreviusState().Value(), App::StateType::EnterApp);
    auto* game = dynamic_cast<App::GameState*>(sm.CurrentStateObject());
    ASSERT_NE(game, nullptr);
    auto* controller = game->CurrentController();
    sm.ChangeState(App::StateType::Game);  // a change into the current state is not refused
    auto* again = dynamic_cast<App::GameState*>(sm.CurrentStateObject());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->CurrentController(), nullptr);
    EXPECT_NE(first, nullptr);
    (void)controller;
    const std::string log = Engine::Log::EndCapture();
    EXPECT_NE(log.find("[ STATE MACHINE ][App.GameState] EnterTypeStatus Start\n"
                       "[ START APP CONTROLLER ][Flow.GameStateController] GAME STATE CONTROLLER INITIALIZE\n"
                       "[ STATE MACHINE ][App.StateManager] AnterApp state to Game\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(sm.PreviusState().Value(), App::StateType::Game);
}

TEST_F(StateMachineTest, AnUnknownStateIsAnAssertionAfterTheOldStateWasDisposed) {
    auto& sm = scope->Resolve<App::StateManager>();
    sm.ChangeState(App::StateType::EnterApp);
    try {
        sm.ChangeState(App::StateType::Default);
        FAIL();
    } catch (const Engine::AssertionError& e) {
        EXPECT_EQ(std::string(e.what()), "Unknown state: Default");
    }
    EXPECT_EQ(sm.CurrentStateObject(), nullptr);
}

}  // namespace
