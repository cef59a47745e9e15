// The control settings in the whole game, driven by a script as a player would drive it: the
// home screen's controls button, the panel's steps and switch, close, play, then drags of the
// joystick in the match; and the settings found again by the next start of the game.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ForgetWorlds.h"
#include "HeadlessOptions.h"
#include "app/Application.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "player/PlayerCharacterController.h"
#include "profile/ControlSettingsManager.h"
#include "profile/Profiler.h"
#include "ui/IUIManager.h"

namespace {

// Opens the panel, presses the threshold's up step `steps` times, flips the shake, closes the
// panel and plays; in the match, a drag of 30 pixels and, a second later, one of 50.
std::string SettingsScript(int steps) {
    std::ostringstream s;
    s << "2.0 press HomeScreenPanel/ControlsButton\n";
    for (int i = 0; i < steps; ++i) s << 2.6 + 0.02 * i << " press ControlSettingsPanel/ThresholdUpButton\n";
    s << "3.3 press ControlSettingsPanel/CameraShakeButton\n3.6 press ControlSettingsPanel/CloseButton\n";
    s << "4.5 press HomeScreenPanel/PlayButton\n";
    s << "8.0 down 270 300\n8.05 move 300 300\n8.1 up 300 300\n";
    s << "9.0 down 270 300\n9.05 move 320 300\n9.1 up 320 300\n";
    return s.str();
}

struct ControlSettingsLoopTest : ::testing::Test {
    ControlSettingsLoopTest() {
        Engine::Log::SetQuiet(true);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ControlSettingsLoopTest() override {
        Engine::Log::SetQuiet(false);
        std::filesystem::remove_all(dir);
    }

    // One start of the game on the test's data folder, playing `script`.
    struct Run {
        Run(const std::string& dir, const std::string& script) : app(Options(dir, script)) {
            FlowTesting::ForgetEarlierWorlds();
            app.Boot();
        }
        static App::CommandLine Options(const std::string& dir, const std::string& script) {
            std::ofstream(dir + "/script.txt") << script;
            return FlowTesting::HeadlessOptions(dir, dir + "/script.txt", 11);
        }
        Engine::Runtime& Rt() { return app.GetRuntime(); }
        void RunTo(double t) {
            while (Rt().Time().RealTime() + 1e-9 < t) app.Frame();
        }
        const Profile::ControlSettings& Controls() {
            return Rt().AppScope().Resolve<Profile::ControlSettingsManager>().Settings();
        }
        std::string StoredControls() {
            auto text =
                Rt().AppScope().Resolve<Engine::KeyValueStore>().GetString(Profile::Profiler::Key("ControlSettings"));
            return text ? *text : std::string("(none)");
        }
        // The player's character in the match, or null.
        Player::PlayerCharacterController* Character() {
            Engine::GameObject* o = Rt().GetWorld().FindWithTag("Player");
            return o != nullptr ? o->GetComponent<Player::PlayerCharacterController>() : nullptr;
        }
        // The text of a widget named `name` under the HUD, or "(none)".
        std::string HudText(const std::string& name) {
            Engine::GameObject* hud = Rt().GetWorld().Find("HUD");
            Engine::GameObject* o = hud != nullptr ? Engine::Ui::FindDescendant(*hud, name) : nullptr;
            auto* text = o != nullptr ? o->GetComponent<Engine::Ui::Text>() : nullptr;
            return text != nullptr ? text->Value() : std::string("(none)");
        }
        // The screens on the stack by name, the top last.
        std::vector<std::string> Screens() {
            std::vector<std::string> names;
            for (UI::IUIPresenter* p : Rt().AppScope().Resolve<UI::IUIManager>().GetUIPool()) {
                if (p->SceneObject() != nullptr) names.push_back(p->SceneObject()->Name());
            }
            return names;
        }
        App::Application app;
    };

    std::string dir = ::testing::TempDir() + "tamberlok-controls-" + std::to_string(::getpid());
};

TEST_F(ControlSettingsLoopTest, ThePanelsThresholdSteersTheMatchAndIsFoundByTheNextStart) {
    const struct {
        int steps;
        Profile::ControlSettings set;
        const char* stored;
        bool walksAfterThirtyPixels;
    } cases[] = {
        {0, {20, false}, R"({"JoystickThreshold":20,"CameraShake":false})", true},
        {12, {32, false}, R"({"JoystickThreshold":32,"CameraShake":false})", false},
        {25, {40, false}, R"({"JoystickThreshold":40,"CameraShake":false})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        std::filesystem::remove_all(dir + "/data");
        {
            Run run(dir, SettingsScript(c.steps));
            run.RunTo(3.5);
            EXPECT_EQ(run.Controls(), c.set) << "applied as pressed";
            EXPECT_EQ(run.HudText("ThresholdText"), std::to_string(c.set.JoystickThreshold) + " px");
            EXPECT_EQ(run.StoredControls(), c.stored) << "stored as pressed";
            run.RunTo(8.5);
            ASSERT_NE(run.Character(), nullptr) << "the match has begun";
            EXPECT_EQ(run.Character()->JoystickThreshold(), static_cast<float>(c.set.JoystickThreshold));
            EXPECT_EQ(run.Character()->Walking(), c.walksAfterThirtyPixels) << "after the drag of 30 pixels";
            run.RunTo(9.5);
            EXPECT_TRUE(run.Character()->Walking()) << "after the drag of 50 pixels";
        }
        // The next start of the game: the settings are loaded and the panel opens on them.
        Run again(dir, "2.0 press HomeScreenPanel/ControlsButton\n");
        again.RunTo(2.8);
        EXPECT_EQ(again.Controls(), c.set);
        EXPECT_EQ(again.HudText("ThresholdText"), std::to_string(c.set.JoystickThreshold) + " px");
        EXPECT_EQ(again.HudText("CameraShakeText"), "OFF");
    }
}

TEST_F(ControlSettingsLoopTest, ThePanelOpensOnceAndClosesByItsButtonTheBackKeyOrTheBackdrop) {
    using Names = std::vector<std::string>;
    const struct {
        const char* way;
        const char* close;
    } ways[] = {
        {"its close button", "3.0 press ControlSettingsPanel/CloseButton\n"},
        {"the back key", "3.0 back\n"},
        {"a tap on the backdrop above the card", "3.0 down 540 1500\n3.1 up 540 1500\n"},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        std::filesystem::remove_all(dir + "/data");
        // Two presses of the controls button open one panel; after the close a press opens it again.
        Run run(dir,
                std::string("2.0 press HomeScreenPanel/ControlsButton\n2.2 press HomeScreenPanel/ControlsButton\n") +
                    w.close + "4.0 press HomeScreenPanel/ControlsButton\n");
        run.RunTo(2.8);
        EXPECT_EQ(run.Screens(), (Names{"HomeScreenPanel", "ControlSettingsPanel"}));
        run.RunTo(3.8);
        EXPECT_EQ(run.Screens(), (Names{"HomeScreenPanel"}));
        run.RunTo(4.5);
        EXPECT_EQ(run.Screens(), (Names{"HomeScreenPanel", "ControlSettingsPanel"}));
        EXPECT_EQ(run.Controls(), (Profile::ControlSettings{20, true})) << "closing changes nothing";
    }
}

}  // namespace
