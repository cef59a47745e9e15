#include <gtest/gtest.h>

#include "ScreenRig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "screens/GameOverPanel.h"
#include "screens/LosePanel.h"
#include "screens/PausePanel.h"
#include "screens/TargetPanel.h"
#include "screens/WaveCompletePanel.h"
#include "screens/WinPanel.h"

namespace {

using ScreenTesting::ScreenRig;

template <class T>
T& OpenResult(ScreenRig& rig, const char* factory) {
    rig.Score().ZeroScore();
    rig.Score().Score()->SetValue(37);
    rig.Score().Kills().SetValue(3);
    rig.Profiler().UserData().Xp = 60;
    T& screen = rig.Open<T>(factory, {std::any(7)});
    rig.Score().Kills().SetValue(0);  // what the match controller does right after
    return screen;
}

TEST(ResultScreens, ShowTheMatchAndSoundOnlyOnALoss) {
    const struct {
        const char* factory;
        bool lose;
    } cases[] = {{"NewLosePanel", true}, {"NewWinPanel", false}};
    for (const auto& c : cases) {
        ScreenRig rig;
        Screens::ResultPanel& r =
            c.lose ? static_cast<Screens::ResultPanel&>(OpenResult<Screens::LosePanel>(rig, c.factory))
                   : OpenResult<Screens::WinPanel>(rig, c.factory);
        EXPECT_EQ(rig.TextOf(r, "_coins"), "37") << c.factory;
        EXPECT_EQ(rig.TextOf(r, "_kills"), "3") << c.factory;
        EXPECT_EQ(rig.TextOf(r, "_level"), "7") << c.factory;
        EXPECT_EQ(rig.Widget<Engine::Ui::Slider>(r, "_levelSlider").Value(), 60.0F) << c.factory;
        EXPECT_EQ(std::count(rig.sounds.begin(), rig.sounds.end(), Core::SfxType::Dead), c.lose ? 1 : 0);
        EXPECT_EQ(rig.sounds.size(), c.lose ? 1U : 0U) << c.factory;
    }
}

TEST(ResultScreens, EachButtonFiresOnce) {
    ScreenRig rig;
    auto& lose = OpenResult<Screens::LosePanel>(rig, "NewLosePanel");
    auto& cont = rig.Widget<Engine::Ui::Button>(lose, "_continueButton");
    auto& x2 = rig.Widget<Engine::Ui::Button>(lose, "_earn2xButton");
    cont.Press();
    cont.Press();
    ASSERT_EQ(rig.homes.size(), 1U);
    EXPECT_EQ(rig.homes[0].EarnedCoins, 37);
    EXPECT_FALSE(rig.homes[0].X2);
    x2.Press();
    x2.Press();
    ASSERT_EQ(rig.homes.size(), 2U);
    EXPECT_TRUE(rig.homes[1].X2);
    EXPECT_EQ(rig.homes[1].EarnedCoins, 37);
}

TEST(OlderScreens, ButtonsReportTheirChoiceOnce) {
    ScreenRig rig;
    rig.Score().ZeroTimer(42);
    auto& pause = rig.Open<Screens::PausePanel>("PausePanel");
    EXPECT_EQ(rig.TextOf(pause, "_timerText"), "42");
    for (const char* b : {"_continueBtn", "_restartBtn", "_homeBtn"}) {
        rig.Widget<Engine::Ui::Button>(pause, b).Press();
        rig.Widget<Engine::Ui::Button>(pause, b).Press();
    }
    EXPECT_EQ(rig.Count("Continue"), 1);
    EXPECT_EQ(rig.Count("Restart"), 1);
    ASSERT_EQ(rig.homes.size(), 1U);
    EXPECT_EQ(rig.homes[0].EarnedCoins, 0);
    auto& over = rig.Open<Screens::GameOverPanel>("GameOverPanel");
    rig.Score().Timer()->SetValue(41);
    EXPECT_EQ(rig.TextOf(over, "_timerText"), "41");
    auto& wave = rig.Open<Screens::WaveCompletePanel>("WaveCompletePanel");
    rig.Widget<Engine::Ui::Button>(wave, "_nextBtn").Press();
    rig.Widget<Engine::Ui::Button>(wave, "_nextBtn").Press();
    EXPECT_EQ(rig.Count("NextWave"), 1);
}

TEST(TargetPanel, TheTargetLineCarriesTheColourTagAndEndsAfterTwoSeconds) {
    EXPECT_EQ(Screens::TargetPanel::TargetText(12), "KILL <color=red>12</color> ENEMIES");
    ScreenRig rig;
    auto& t = rig.Open<Screens::TargetPanel>("ObjectivePanel");
    EXPECT_EQ(rig.TextOf(t, "_targetText").rfind("KILL <color=red>", 0), 0U);
    EXPECT_TRUE(rig.Widget<Engine::Ui::Text>(t, "_targetText").RichTextOn());
    rig.Seconds(1.9);
    EXPECT_EQ(rig.Count("ObjectiveEnd"), 0);
    rig.Seconds(0.2);
    EXPECT_EQ(rig.Count("ObjectiveEnd"), 1);
}

}  // namespace
