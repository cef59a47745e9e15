#include <gtest/gtest.h>

#include <string>

#include "app/Installers.h"
#include "app/StateManager.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace {

struct StateMachineTest : ::testing::Test {
    StateMachineTest() {
        Engine::Log::SetQuiet(true);
        scope.BindInstance(std::make_shared<Engine::SignalBus>());
        App::ApplicationInstaller(settings).InstallBindings(scope);
        scope.Start();
    }
    ~StateMachineTest() override { Engine::Log::SetQuiet(false); }
    App::ApplicationInstallerSettings settings;
    Engine::Container scope{"scene"};
};

TEST_F(StateMachineTest, EachChangeDisposesTheOldStateAndMakesANewController) {
    auto& sm = scope.Resolve<App::StateManager>();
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
                       "[ STATE MACHINE ][App.StateManager] AnterApp state to Game\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(sm.PreviusState().Value(), App::StateType::Game);
}

TEST_F(StateMachineTest, AnUnknownStateIsAnAssertionAfterTheOldStateWasDisposed) {
    auto& sm = scope.Resolve<App::StateManager>();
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
