#include <gtest/gtest.h>

#include "ScreenRig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "profile/Profiler.h"
#include "screens/ControlSettingsPanel.h"
#include "screens/HomeScreenPanel.h"
#include "screens/LoadingPanel.h"
#include "screens/SkinScreenPanel.h"

namespace {

using ScreenTesting::ScreenRig;

Core::ObjectArray HomeParams(int coins, int level) { return {std::any(coins), std::any(level), std::any(0)}; }

TEST(HomeScreenPanel, ShowsTheProfileAndStartsOneMatchWhenPlayIsPressedTwice) {
    ScreenRig rig;
    rig.Profiler().UserData().NickName = "Knifey";
    rig.Profiler().UserData().Xp = 40;
    auto& home = rig.Open<Screens::HomeScreenPanel>("NewHomeScreenPanel", HomeParams(250, 7));
    EXPECT_EQ(rig.TextOf(home, "_coins"), "250");
    EXPECT_EQ(rig.TextOf(home, "_level"), "7");
    EXPECT_EQ(rig.Widget<Engine::Ui::InputField>(home, "_nicknameTextbox").Value(), "Knifey");
    auto& play = rig.Widget<Engine::Ui::Button>(home, "_playButton");
    play.Press();
    play.Press();
    ASSERT_EQ(rig.plays.size(), 1U);
    EXPECT_EQ(rig.plays[0].NickName, "Knifey");
    EXPECT_EQ(std::count(rig.sounds.begin(), rig.sounds.end(), Core::SfxType::WaveStart), 1);
    auto& skins = rig.Widget<Engine::Ui::Button>(home, "_customizeButton");
    skins.Press();
    skins.Press();
    EXPECT_EQ(rig.Count("SkinSelector"), 1);
}

TEST(HomeScreenPanel, TogglesFlipOnEveryPressAndAreStored) {
    ScreenRig rig;
    rig.Profiler().UserData().Settings = Profile::AppSettings{false, true, false};
    auto& home = rig.Open<Screens::HomeScreenPanel>("NewHomeScreenPanel", HomeParams(0, 1));
    auto& music = rig.Widget<Engine::Ui::Button>(home, "_musicButton");
    auto& vibro = rig.Widget<Engine::Ui::Button>(home, "_vibroButton");
    auto picture = [&](Engine::Ui::Button& b) {
        return b.gameObject().GetComponent<Engine::Ui::Image>()->SpriteName();
    };
    EXPECT_EQ(picture(music), "music_on");
    EXPECT_EQ(picture(vibro), "vibration_off");
    const struct {
        bool music;
        bool vibration;
        const char* musicPicture;
    } presses[] = {{false, false, "music_off"}, {true, false, "music_on"}, {false, false, "music_off"}};
    for (const auto& p : presses) {
        music.Press();
        EXPECT_EQ(rig.Profiler().UserData().Settings->Music, p.music);
        EXPECT_EQ(picture(music), p.musicPicture);
    }
    vibro.Press();
    EXPECT_TRUE(rig.Profiler().UserData().Settings->Vibration);
    EXPECT_EQ(picture(vibro), "vibration_on");
    vibro.Press();
    EXPECT_FALSE(rig.Profiler().UserData().Settings->Vibration);
    EXPECT_EQ(rig.Count("MusicSettings"), 5);
    EXPECT_FALSE(rig.Profiler().UserData().Settings->SFX);
}

TEST(HomeScreenPanel, TheControlsButtonAsksForTheControlSettingsOnEveryPress) {
    ScreenRig rig;
    auto& home = rig.Open<Screens::HomeScreenPanel>("NewHomeScreenPanel", HomeParams(0, 1));
    auto& controls = rig.Widget<Engine::Ui::Button>(home, "_controlsButton");
    controls.Press();
    controls.Press();
    EXPECT_EQ(rig.Count("ControlSettings"), 2);
    EXPECT_TRUE(rig.plays.empty());
}

struct ControlSettingsPanelTest : ::testing::Test {
    Screens::ControlSettingsPanel& Open() { return rig.Open<Screens::ControlSettingsPanel>("ControlSettingsPanel"); }
    Engine::Ui::Button& Button(Screens::ControlSettingsPanel& panel, const char* field) {
        return rig.Widget<Engine::Ui::Button>(panel, field);
    }
    // What the panel shows of the threshold, and which steps can be pressed.
    void ExpectThreshold(Screens::ControlSettingsPanel& panel, int pixels) {
        EXPECT_EQ(rig.Controls().Settings().JoystickThreshold, pixels);
        EXPECT_EQ(rig.TextOf(panel, "_thresholdText"), std::to_string(pixels) + " px");
        EXPECT_EQ(rig.Widget<Engine::Ui::Slider>(panel, "_thresholdSlider").Value(), static_cast<float>(pixels));
        EXPECT_EQ(Button(panel, "_thresholdDownButton").IsInteractable(), pixels > 10);
        EXPECT_EQ(Button(panel, "_thresholdUpButton").IsInteractable(), pixels < 40);
    }
    // As the game would find them after a restart: read back from the device's store.
    Profile::ControlSettings Stored() {
        Profile::ControlSettingsManager fresh;
        fresh.Construct(*rig.store);
        fresh.Initialize();
        return fresh.Settings();
    }
    ScreenRig rig;
};

TEST_F(ControlSettingsPanelTest, OpensOnTheStoredSettings) {
    for (const Profile::ControlSettings& s : {Profile::ControlSettings{20, true}, Profile::ControlSettings{40, false},
                                              Profile::ControlSettings{10, true}}) {
        rig.Controls().SetJoystickThreshold(s.JoystickThreshold);
        rig.Controls().SetCameraShake(s.CameraShake);
        ASSERT_TRUE(rig.Controls().SaveChanges());
        rig.Controls().Load();
        auto& panel = Open();
        ExpectThreshold(panel, s.JoystickThreshold);
        EXPECT_EQ(rig.TextOf(panel, "_cameraShakeText"), s.CameraShake ? "ON" : "OFF");
        rig.rt.World().Destroy(panel.gameObject());
        rig.rt.Frames(1);
    }
}

TEST_F(ControlSettingsPanelTest, TheStepsMoveTheThresholdOnePixelWithinItsRangeAndStoreIt) {
    auto& panel = Open();
    ExpectThreshold(panel, 20);
    const struct {
        const char* button;
        int presses;
        int after;
    } steps[] = {{"_thresholdUpButton", 3, 23},
                 {"_thresholdDownButton", 1, 22},
                 {"_thresholdUpButton", 25, 40},
                 {"_thresholdDownButton", 40, 10}};
    for (const auto& step : steps) {
        for (int i = 0; i < step.presses; ++i) Button(panel, step.button).Press();
        ExpectThreshold(panel, step.after);
        EXPECT_EQ(Stored().JoystickThreshold, step.after);
    }
}

TEST_F(ControlSettingsPanelTest, DraggingTheSliderSetsTheThresholdInWholePixelsStoredWhenTheFingerLifts) {
    auto& panel = Open();
    auto& slider = rig.Widget<Engine::Ui::Slider>(panel, "_thresholdSlider");
    const Engine::Ui::Rect bar{{0, 0}, {300, 100}};
    slider.OnPointerDown({300, 50}, bar);
    ExpectThreshold(panel, 40);
    for (const auto& [x, pixels] : std::vector<std::pair<float, int>>{{0, 10}, {150, 25}, {106, 21}}) {
        slider.OnPointerMove({x, 50}, bar, true);
        ExpectThreshold(panel, pixels);
    }
    EXPECT_FALSE(Stored() == rig.Controls().Settings()) << "applied, not yet written, while the finger is down";
    slider.OnPointerUp({106, 50}, bar, true);
    EXPECT_EQ(Stored().JoystickThreshold, 21);
}

TEST_F(ControlSettingsPanelTest, ADragCutShortByTheClosingPanelIsStoredToo) {
    auto& panel = Open();
    rig.Widget<Engine::Ui::Slider>(panel, "_thresholdSlider").OnPointerDown({0, 50}, {{0, 0}, {300, 100}});
    EXPECT_EQ(Stored().JoystickThreshold, 20);
    panel.Destroy(false);
    EXPECT_EQ(Stored().JoystickThreshold, 10);
}

TEST_F(ControlSettingsPanelTest, TheSwitchFlipsTheCameraShakeOnEveryPress) {
    auto& panel = Open();
    auto& toggle = Button(panel, "_cameraShakeButton");
    auto& knob = rig.Widget<Engine::Ui::RectTransform>(panel, "_cameraShakeKnob");
    for (const bool on : {false, true, false}) {
        toggle.Press();
        EXPECT_EQ(rig.Controls().Settings().CameraShake, on);
        EXPECT_EQ(Stored().CameraShake, on);
        EXPECT_EQ(rig.TextOf(panel, "_cameraShakeText"), on ? "ON" : "OFF");
        EXPECT_EQ(knob.AnchoredPosition().x,
                  on ? Screens::ControlSettingsPanel::kKnobTravel : -Screens::ControlSettingsPanel::kKnobTravel);
        EXPECT_EQ(rig.Widget<Engine::Ui::Image>(panel, "_cameraShakeButton").GetColor(),
                  on ? Screens::ControlSettingsPanel::kOnColor : Screens::ControlSettingsPanel::kOffColor);
    }
    EXPECT_EQ(rig.Controls().Settings().JoystickThreshold, 20) << "the threshold is left alone";
}

TEST_F(ControlSettingsPanelTest, CloseHidesThePanelOnce) {
    auto& panel = Open();
    int hides = 0;
    panel.AddOnHideEvent([&hides] { ++hides; });
    auto& close = Button(panel, "_closeButton");
    close.Press();
    close.Press();
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(rig.Controls().Settings(), (Profile::ControlSettings{20, true})) << "closing changes nothing";
}

TEST(HomeScreenPanel, ATypedNicknameIsStoredBeforePlay) {
    ScreenRig rig;
    auto& home = rig.Open<Screens::HomeScreenPanel>("NewHomeScreenPanel", HomeParams(0, 1));
    auto& field = rig.Widget<Engine::Ui::InputField>(home, "_nicknameTextbox");
    field.SetText("");
    field.Type("Zed");
    // As the game would find it after being closed here: read back from the device's store.
    Profile::ProfilerManager fresh;
    fresh.Construct(*rig.store);
    fresh.Initialize();
    EXPECT_EQ(fresh.UserData().NickName, "Zed");
    EXPECT_TRUE(rig.plays.empty());
}

TEST(LoadingPanel, OfflineAndOnlineTexts) {
    for (bool online : {false, true}) {
        ScreenRig rig;
        rig.probe->online = online;
        auto& loading = rig.Open<Screens::LoadingPanel>("NewLoadingPanel");
        EXPECT_EQ(rig.TextOf(loading, "_match"), "Connecting...");
        auto& notice = rig.Widget<Engine::Ui::Text>(loading, "_connection");
        EXPECT_FALSE(notice.Enabled());
        rig.rt.Frames(2);
        EXPECT_EQ(rig.probe->asked, 1);
        EXPECT_EQ(rig.TextOf(loading, "_match"), online ? "Starting match" : "Starting bot match");
        EXPECT_EQ(notice.Enabled(), !online);
        EXPECT_EQ(rig.Score().Online().Value(), online);
    }
}

TEST(LoadingPanel, EveryIconIsLitOnceFourTenthsOfASecondApart) {
    ScreenRig rig;
    auto& loading = rig.Open<Screens::LoadingPanel>("NewLoadingPanel");
    rig.rt.Frames(1);  // the probe answers
    std::vector<int> litAtFrame;
    for (int frame = 1; frame <= 180; ++frame) {
        const int before = loading.LitCount();
        rig.rt.Frames(1);
        for (int k = before; k < loading.LitCount(); ++k) litAtFrame.push_back(frame);
    }
    ASSERT_EQ(litAtFrame.size(), 5U);
    for (std::size_t i = 1; i < litAtFrame.size(); ++i) EXPECT_EQ(litAtFrame[i] - litAtFrame[i - 1], 24) << i;
    int lit = 0;
    for (int i = 0; i < 5; ++i) {
        lit += rig.Widget<Engine::Ui::Image>(loading, "_images" + std::to_string(i)).SpriteName() == "knife_lit";
    }
    EXPECT_EQ(lit, 5);
}

struct SkinScreenTest : ::testing::Test {
    SkinScreenTest() {
        stand = &rig.rt.World().CreateObject("Stand");
        stand->SetTag("MenuSkins");
    }
    Screens::SkinScreenPanel& Open() { return rig.Open<Screens::SkinScreenPanel>("NewSkinScreenPanel"); }
    Engine::Ui::Button& Buy(Screens::SkinScreenPanel& s) { return rig.Widget<Engine::Ui::Button>(s, "_buyButton"); }
    ScreenRig rig;
    Engine::GameObject* stand = nullptr;
};

TEST_F(SkinScreenTest, OpensOnTheFirstSkinWithItsEquipDisabled) {
    rig.Profiler().UserData().Coins = 55;
    auto& s = Open();
    EXPECT_TRUE(stand->ActiveInHierarchy());
    EXPECT_EQ(s.CurrentIndex(), 0);
    ASSERT_NE(s.ShownSkin(), nullptr);
    EXPECT_EQ(rig.TextOf(s, "_buyButtonText"), "equip");
    EXPECT_EQ(rig.TextOf(s, "_itemStatus"), "EQUIPPED");
    EXPECT_FALSE(Buy(s).Interactable());
    EXPECT_EQ(rig.TextOf(s, "_coins"), "55");
}

TEST_F(SkinScreenTest, BrowsingPastEitherEndOnlyPlaysTheSound) {
    auto& s = Open();
    auto& left = rig.Widget<Engine::Ui::Button>(s, "_showLeftButton");
    auto& right = rig.Widget<Engine::Ui::Button>(s, "_showRightButton");
    left.Press();
    EXPECT_EQ(s.CurrentIndex(), 0);
    const int last = static_cast<int>(rig.rt.runtime.AppScope().Resolve<Player::WeaponConfig>().SkinWeapons.size()) - 1;
    for (int i = 0; i < last + 3; ++i) {
        right.Press();
        rig.Seconds(0.6);
    }
    EXPECT_EQ(s.CurrentIndex(), last);
    EXPECT_EQ(std::count(rig.sounds.begin(), rig.sounds.end(), Core::SfxType::SkinSwitch), last + 4);
    ASSERT_NE(s.ShownSkin(), nullptr);
    EXPECT_TRUE(s.ShownSkin()->ActiveSelf());
}

TEST_F(SkinScreenTest, BuyingWithTooFewCoinsAndWithExactlyEnough) {
    const auto& skins = rig.rt.runtime.AppScope().Resolve<Player::WeaponConfig>().SkinWeapons;
    ASSERT_GE(skins.size(), 2U);
    const int price = skins[1].Price;
    rig.Profiler().UserData().Coins = price - 1;
    auto& s = Open();
    rig.Widget<Engine::Ui::Button>(s, "_showRightButton").Press();
    EXPECT_EQ(rig.TextOf(s, "_buyButtonText"), "Buy");
    EXPECT_EQ(rig.TextOf(s, "_itemPrice"), std::to_string(price));
    Buy(s).Press();
    EXPECT_EQ(rig.Profiler().UserData().Coins, price - 1);
    EXPECT_EQ(rig.Profiler().UserData().SelectedSkin, 0);
    EXPECT_EQ(rig.AnalyticsLines().size(), 1U);  // the start line only
    rig.Profiler().UserData().Coins = price;
    Buy(s).Press();
    EXPECT_EQ(rig.Profiler().UserData().Coins, 0);
    const std::vector<std::string> lines = rig.AnalyticsLines();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_NE(lines[1].find(R"("kind":"progression")"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(R"("status":"Complete")"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(R"("progression":"Skin")"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(R"("score":1)"), std::string::npos) << lines[1];
    EXPECT_EQ(rig.Profiler().UserData().SelectedSkin, 1);
    EXPECT_EQ(rig.TextOf(s, "_buyButtonText"), "equip");
    EXPECT_EQ(rig.TextOf(s, "_itemPrice"), "");
    EXPECT_EQ(rig.TextOf(s, "_coins"), "0");
    EXPECT_FALSE(Buy(s).Interactable());
    // Back on the first skin, now owned but not selected: equip works, then is disabled.
    rig.Widget<Engine::Ui::Button>(s, "_showLeftButton").Press();
    EXPECT_TRUE(Buy(s).Interactable());
    EXPECT_EQ(rig.TextOf(s, "_buyButtonText"), "equip");
    EXPECT_EQ(rig.TextOf(s, "_itemStatus"), "OWNED");
    Buy(s).Press();
    EXPECT_EQ(rig.Profiler().UserData().SelectedSkin, 0);
    EXPECT_FALSE(Buy(s).Interactable());
    EXPECT_EQ(rig.TextOf(s, "_buyButtonText"), "equip");
    EXPECT_EQ(rig.TextOf(s, "_itemStatus"), "EQUIPPED");
}

TEST_F(SkinScreenTest, BackReportsAndSlidesTheModelAway) {
    auto& s = Open();
    Engine::GameObject* model = s.ShownSkin();
    rig.Widget<Engine::Ui::Button>(s, "_goBackButton").Press();
    EXPECT_EQ(rig.Count("SkinSelectorBack"), 1);
    rig.Seconds(0.6);
    EXPECT_FALSE(model->ActiveSelf());
}

}  // namespace
