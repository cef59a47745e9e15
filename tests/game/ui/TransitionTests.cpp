#include <gtest/gtest.h>

#include <string>

#include "UiRig.h"
#include "platform/base/Log.h"
#include "platform/time/Time.h"
#include "ui/UITransitFullScreenPanel.h"

namespace {

using UiTesting::UiRig;

struct FadeCase {
    const char* name;
    float from;
    float to;
    bool activeAtStart;
    bool activeAtEnd;
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class BackdropFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(BackdropFade, TakesHalfASecondOfGameTimeAndSwitchesTheObject) {
    UiRig rig;
    UI::UISubstrate& s = rig.Substrate();
    s.SetAlphas(GetParam().from, GetParam().from);
    s.SetTargetAlpha(GetParam().to);
    EXPECT_EQ(s.gameObject().ActiveSelf(), GetParam().activeAtStart);
    rig.Seconds(0.25);
    EXPECT_NEAR(s.CurrentAlpha(), (GetParam().from + GetParam().to) / 2, 0.02F);
    rig.Seconds(0.25);
    rig.Frames(2);
    EXPECT_FLOAT_EQ(s.CurrentAlpha(), GetParam().to);
    EXPECT_EQ(s.gameObject().ActiveSelf(), GetParam().activeAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Backdrop, BackdropFade,
                         ::testing::Values(FadeCase{"OpaqueToClear", 1, 0, true, false},
                                           FadeCase{"ClearToHalf", 0, 0.5F, true, true}),
                         [](const ::testing::TestParamInfo<FadeCase>& i) { return std::string(i.param.name); });

TEST(Backdrop, TwoTapsWithinASecondFireOneSignal) {
    UiRig rig;
    UI::UISubstrate& s = rig.Substrate();
    s.SetAlphas(0, 0);
    s.SetTargetAlpha(0.5F);  // fading in: taps count at once
    s.OnTap();
    rig.Seconds(0.5);
    s.OnTap();
    EXPECT_EQ(rig.xButtons, 1);
    rig.Seconds(0.6);
    s.OnTap();
    EXPECT_EQ(rig.xButtons, 2);
}

TEST(Backdrop, TapsAreIgnoredWhileAFadeOutRunsUntilASecondHasPassed) {
    UiRig rig;
    UI::UISubstrate& s = rig.Substrate();
    s.SetAlphas(1, 1);
    s.SetTargetAlpha(0.6F);
    EXPECT_TRUE(s.TapProtected());
    rig.Seconds(0.5);
    s.OnTap();
    EXPECT_EQ(rig.xButtons, 0);
    rig.Seconds(0.55);
    s.OnTap();
    EXPECT_EQ(rig.xButtons, 1);
}

TEST(Backdrop, ATargetEqualToTheCurrentOpacityChangesNothingAndProtectsTaps) {
    UiRig rig;
    UI::UISubstrate& s = rig.Substrate();
    s.SetAlphas(0.5F, 0.5F);
    s.SetTargetAlpha(0.5F);
    EXPECT_TRUE(s.TapProtected());
    EXPECT_EQ(s.State(), UI::SubstrateState::AlphaReached);
    rig.Seconds(0.3);
    EXPECT_FLOAT_EQ(s.CurrentAlpha(), 0.5F);
}

TEST(Transitions, AScreenWithoutGroupAlphaOrAKnownTypeGetsNoTweenAndTheReasonIsLogged) {
    UiRig rig;
    Engine::GameObject& o = rig.runtime.GetWorld().CreateObject("Loose", rig.hud);
    auto& t = o.AddComponent<UI::UITransitFullScreenPanel>();
    Engine::Log::BeginCapture();
    EXPECT_FALSE(t.DOTransition(UI::UITransitionType::Show).IsActive());
    o.AddComponent<Engine::Ui::CanvasGroup>();
    EXPECT_FALSE(t.DOTransition(UI::UITransitionType::Default).IsActive());
    const std::string log = Engine::Log::EndCapture();
    EXPECT_NE(log.find("[ UI MANAGER TRANSIT ]"), std::string::npos) << log;
    EXPECT_NE(log.find("'Loose' has no group-alpha component"), std::string::npos) << log;
    EXPECT_NE(log.find("Type transition nide Show or Hide! Current type transition : Default"), std::string::npos)
        << log;
}

TEST(Transitions, AScreenWithoutATransitionShowsButNeverCompletesNorGoes) {
    UiRig rig;
    UI::IUIPresenter* p = rig.Open(*rig.bare);
    int shown = 0;
    p->AddOnShowCompleteEvent([&] { ++shown; });
    p->Hide();
    rig.Seconds(1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(rig.Stack(), 1U);
}

TEST(Transitions, APopUpSlidesOutToTheRightOnItsOwnScaledFadeAndRealTimeSlide) {
    UiRig rig;
    UI::IUIPresenter* p = rig.Open(*rig.popUp);
    auto& rect = *p->SceneObject()->GetComponent<Engine::Ui::RectTransform>();
    rig.Seconds(0.5);
    EXPECT_FLOAT_EQ(rect.LocalPosition().x, 0.0F);  // Init puts it at -1000 and Show adds the 1000 back
    EXPECT_FLOAT_EQ(UiRig::GroupAlpha(p), 1.0F);
    int completes = 0;
    p->AddOnHideCompleteEvent([&] { ++completes; });
    rig.runtime.Time().SetTimeScale(0);
    p->Hide();
    rig.Seconds(0.45);
    EXPECT_EQ(completes, 1);  // the slide runs on real time
    EXPECT_EQ(rig.Stack(), 0U);
}

TEST(Transitions, FocusFadesToFourFifthsAndBack) {
    UiRig rig;
    UI::IUIPresenter* p = rig.Open(*rig.plain);
    rig.Seconds(0.5);
    p->Focus(false);
    rig.Seconds(0.25);
    EXPECT_NEAR(UiRig::GroupAlpha(p), 0.8F, 1e-4F);
    p->Focus(true);
    rig.Seconds(0.25);
    EXPECT_FLOAT_EQ(UiRig::GroupAlpha(p), 1.0F);
}

}  // namespace
