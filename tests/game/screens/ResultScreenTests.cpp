#include <gtest/gtest.h>

#include "ScreenRig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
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

Match::DeathRecap Recap(Match::DeathRecap::Cause cause, const std::string& name, int id, int seconds) {
    return {cause, name, Engine::Color{0.24F, 0.1F, 0.58F, 1.0F}, id, 12, 3, seconds};
}

// Under the fields, who ended the match (the rival's mark before it, the two centred
// together) and the numbers, each on one line inside the card, the longest bot names
// included, on a small phone's window and a large one.
TEST(ResultScreens, TheLoseRecapFitsTheCardForEveryKindOfDeath) {
    using Cause = Match::DeathRecap::Cause;
    // The rival's deep colour is lifted half way to white on the card: #3D1A94 shows as #9E8CC9.
    const struct {
        Match::DeathRecap recap;
        const char* headline;
        const char* sprite;  // the rival's mark, or null for none
    } cases[] = {{Recap(Cause::Rival, "CollateralDamage", 2, 43), "<color=#9E8CC9>CollateralDamage</color> got you",
                  "mark_square"},
                 {Recap(Cause::Rival, "Tim", 0, 5), "<color=#9E8CC9>Tim</color> got you", "mark_circle"},
                 {Recap(Cause::Walker, "", -1, 61), "A wandering enemy got you", nullptr},
                 {Recap(Cause::Clock, "GoldenWizard24", 3, 0),
                  "Time ran out, <color=#9E8CC9>GoldenWizard24</color> ahead", "mark_star"},
                 {Recap(Cause::Clock, "xSamuraiFrozenx", 1, 0),
                  "Time ran out, <color=#9E8CC9>xSamuraiFrozenx</color> ahead", "mark_triangle"}};
    constexpr float kEdge = 24.0F;  // the card's rounded border
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << width << " x " << height << ": " << c.headline);
            ScreenRig rig;
            rig.rt.runtime.Input().SetScreenSize(width, height);
            rig.Score().LastDeath() = c.recap;
            auto& lose = OpenResult<Screens::LosePanel>(rig, "NewLosePanel");
            rig.rt.Frames(1);
            auto& headline = rig.Widget<Engine::Ui::Text>(lose, "_recapText");
            auto& details = rig.Widget<Engine::Ui::Text>(lose, "_recapDetail");
            auto& mark = rig.Widget<Engine::Ui::Image>(lose, "_recapMark");
            EXPECT_EQ(headline.Value(), c.headline);
            EXPECT_EQ(details.Value(), c.recap.Details());
            EXPECT_EQ(headline.LineCount(), 1);
            EXPECT_EQ(details.LineCount(), 1);
            const float card = headline.Layout().ParentRect()->Size().x;
            const float scale = headline.Layout().LocalScale().x;
            EXPECT_GE(scale, Screens::LosePanel::kMinHeadlineScale) << "a name never shrinks below the smallest type";
            const float middle = headline.Layout().AnchoredPosition().x;
            const float left = middle - 0.5F * headline.TextWidth() * scale;
            const float right = middle + 0.5F * headline.TextWidth() * scale;
            EXPECT_LE(right, 0.5F * card - kEdge);
            EXPECT_LE(details.TextWidth(), card - 2.0F * kEdge);
            ASSERT_EQ(mark.gameObject().ActiveInHierarchy(), c.sprite != nullptr);
            if (c.sprite == nullptr) {
                EXPECT_NEAR(left + right, 0.0F, 1.0F) << "without a mark the headline is centred alone";
                continue;
            }
            EXPECT_EQ(mark.SpriteName(), c.sprite);
            const float markLeft = mark.Layout().AnchoredPosition().x - 0.5F * mark.Layout().Size().x;
            const float markRight = mark.Layout().AnchoredPosition().x + 0.5F * mark.Layout().Size().x;
            EXPECT_GE(markLeft, -0.5F * card + kEdge);
            EXPECT_LT(markRight, left) << "the mark stands before the headline, clear of it";
            EXPECT_NEAR(markLeft + right, 0.0F, 1.0F) << "mark and headline centred together";
        }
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
