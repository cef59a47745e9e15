#include <gtest/gtest.h>

#include "UiRig.h"
#include "platform/time/Time.h"

namespace {

using UiTesting::UiRig;

struct BackCase {
    const char* name;
    int screens;
    std::size_t stackAfter;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class BackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKey, ClosesTheTopScreenAtOnceOnlyWhenAnotherIsBelow) {
    UiRig rig;
    int hideCompletes = 0;
    UI::IUIPresenter* first = nullptr;
    for (int i = 0; i < GetParam().screens; ++i) {
        UI::IUIPresenter* p = i == 0 ? rig.Open(*rig.plain) : rig.Open(*rig.dimmed);
        if (i == 0) first = p;
        p->AddOnHideCompleteEvent([&] { ++hideCompletes; });
    }
    rig.Seconds(0.6);
    rig.Back();
    EXPECT_EQ(rig.Stack(), GetParam().stackAfter);
    EXPECT_EQ(hideCompletes, 0);
    if (GetParam().screens == 2) {
        // The backdrop follows the screen beneath: that one asks for none, so it fades to 0,
        // and lies directly under it.
        EXPECT_FLOAT_EQ(rig.Substrate().TargetAlpha(), 0.0F);
        rig.Frames(1);  // the closed screen's object goes at the end of the frame
        EXPECT_EQ(rig.SubstrateSibling() + 1, UiRig::Sibling(first));
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenManager, BackKey,
                         ::testing::Values(BackCase{"OneScreenNothingHappens", 1, 1},
                                           BackCase{"TwoScreensTopVanishes", 2, 1}),
                         [](const ::testing::TestParamInfo<BackCase>& i) { return std::string(i.param.name); });

TEST(ScreenManager, BackKeyGuardRunsOnGameTimeAndStandsStillAtTimeScaleZero) {
    UiRig rig;
    for (int i = 0; i < 4; ++i) rig.Open(*rig.plain);
    rig.Back();
    EXPECT_EQ(rig.Stack(), 3U);
    struct Step {
        float timeScale;
        double seconds;
        std::size_t stackAfterBack;
    };
    // Each step waits, then presses back once.
    for (const Step s : {Step{1, 1.0, 3}, Step{0, 3.0, 3}, Step{1, 0.4, 3}, Step{1, 0.2, 2}}) {
        rig.runtime.Time().SetTimeScale(s.timeScale);
        rig.Seconds(s.seconds);
        rig.Back();
        EXPECT_EQ(rig.Stack(), s.stackAfterBack) << "after waiting " << s.seconds << " s at scale " << s.timeScale;
    }
}

TEST(ScreenManager, HideThenTheTransitionsEndRemovesTheScreenWithOneHideComplete) {
    UiRig rig;
    rig.Open(*rig.plain);
    UI::IUIPresenter* top = rig.Open(*rig.dimmed);
    int completes = 0;
    top->AddOnHideCompleteEvent([&] { ++completes; });
    rig.Seconds(0.5);
    top->Hide();
    top->Hide();  // a second Hide is ignored
    rig.Seconds(0.2);
    EXPECT_EQ(rig.Stack(), 2U);
    EXPECT_NEAR(UiRig::GroupAlpha(top), 0.5F, 0.06F);
    rig.Seconds(0.3);
    EXPECT_EQ(rig.Stack(), 1U);
    EXPECT_EQ(completes, 1);
    rig.Seconds(1);
    EXPECT_EQ(completes, 1);
}

TEST(ScreenManager, DestroyItemWithoutAScreenHidesTheTopOneWithItsTransition) {
    UiRig rig;
    rig.Open(*rig.plain);
    UI::IUIPresenter* top = rig.Open(*rig.plain);
    rig.Seconds(0.5);
    rig.manager->DestroyItem(nullptr, false, true);
    EXPECT_EQ(rig.Stack(), 2U);
    EXPECT_TRUE(dynamic_cast<UI::UIPresenter*>(top)->IsHiding());
    rig.Seconds(0.5);
    EXPECT_EQ(rig.Stack(), 1U);
    // Quick: the top one goes at once.
    rig.manager->DestroyItem(nullptr, true, false);
    EXPECT_EQ(rig.Stack(), 0U);
    rig.manager->DestroyItem(nullptr, true, false);  // an empty stack: nothing
    rig.manager->DestroyItem(top, false, true);      // not on the stack: nothing
}

TEST(ScreenManager, DestroyAllItemsEmptiesTheStackWithoutHideCompletes) {
    UiRig rig;
    int completes = 0;
    std::vector<Engine::ObjectHandle> objects;
    for (int i = 0; i < 3; ++i) {
        UI::IUIPresenter* p = rig.Open(*rig.dimmed);
        p->AddOnHideCompleteEvent([&] { ++completes; });
        objects.push_back(p->SceneObject()->Handle());
    }
    rig.manager->DestroyAllItems();
    rig.Frames(1);
    EXPECT_EQ(rig.Stack(), 0U);
    EXPECT_EQ(completes, 0);
    for (const auto& h : objects) EXPECT_EQ(h.Get(), nullptr);
}

TEST(ScreenManager, AScreenShownAtTimeScaleZeroFadesInOverFourTenthsWhileTheBackdropWaits) {
    UiRig rig;
    rig.runtime.Time().SetTimeScale(0);
    UI::IUIPresenter* p = rig.Open(*rig.dimmed);

    int shown = 0;
    p->AddOnShowCompleteEvent([&] { ++shown; });
    rig.Frames(1);
    EXPECT_NEAR(UiRig::GroupAlpha(p), 0.0F, 0.05F);
    rig.Seconds(0.2);
    EXPECT_NEAR(UiRig::GroupAlpha(p), 0.5F, 0.06F);
    EXPECT_EQ(shown, 0);
    rig.Seconds(0.25);
    EXPECT_FLOAT_EQ(UiRig::GroupAlpha(p), 1.0F);
    EXPECT_EQ(shown, 1);
    // The backdrop counts game time: it is asked for 0.5 but has not moved.
    EXPECT_FLOAT_EQ(rig.Substrate().TargetAlpha(), 0.5F);
    EXPECT_FLOAT_EQ(rig.Substrate().CurrentAlpha(), 0.0F);
    rig.runtime.Time().SetTimeScale(1);
    rig.Seconds(0.6);
    EXPECT_FLOAT_EQ(rig.Substrate().CurrentAlpha(), 0.5F);
}

struct BackdropCase {
    const char* name;
    bool dimmed;
    float target;
};

void PrintTo(const BackdropCase& c, std::ostream* os) { *os << c.name; }

class BackdropPlacement : public ::testing::TestWithParam<BackdropCase> {};

TEST_P(BackdropPlacement, FollowsTheScreensFlagAndLiesDirectlyUnderIt) {
    UiRig rig;
    rig.Open(*rig.plain);
    UI::IUIPresenter* p = GetParam().dimmed ? rig.Open(*rig.dimmed) : rig.Open(*rig.plain);
    EXPECT_FLOAT_EQ(rig.Substrate().TargetAlpha(), GetParam().target);
    EXPECT_EQ(rig.SubstrateSibling() + 1, UiRig::Sibling(p));
    rig.Seconds(0.6);
    EXPECT_FLOAT_EQ(rig.Substrate().CurrentAlpha(), GetParam().target);
    EXPECT_EQ(rig.Substrate().gameObject().ActiveSelf(), GetParam().target > 0);
}

INSTANTIATE_TEST_SUITE_P(ScreenManager, BackdropPlacement,
                         ::testing::Values(BackdropCase{"AsksForTheBackdrop", true, 0.5F},
                                           BackdropCase{"AsksForNone", false, 0.0F}),
                         [](const ::testing::TestParamInfo<BackdropCase>& i) { return std::string(i.param.name); });

TEST(ScreenManager, ATapOnTheBackdropHidesATopScreenThatAllowsIt) {
    UiRig rig;
    rig.Open(*rig.plain);
    UI::IUIPresenter* p = rig.Open(*rig.dimmed);
    rig.Seconds(0.6);
    rig.Substrate().OnTap();
    EXPECT_EQ(rig.xButtons, 1);
    EXPECT_TRUE(dynamic_cast<UI::UIPresenter*>(p)->IsHiding());
}

TEST(ScreenManager, ReinstallWithoutAHudDoesNothingAndAnOldBackdropFinishesItsFade) {
    UiRig rig;
    UI::UISubstrate* first = rig.manager->Substrate();
    rig.manager->Reinstall();
    UI::UISubstrate* second = rig.manager->Substrate();
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(second->CurrentAlpha(), 1.0F);
    EXPECT_FLOAT_EQ(second->TargetAlpha(), 0.0F);
    rig.Seconds(0.55);
    EXPECT_FALSE(second->gameObject().ActiveSelf());
    rig.runtime.GetWorld().Destroy(*rig.hud);
    rig.Frames(1);
    rig.manager->Reinstall();
    EXPECT_EQ(rig.manager->Substrate(), nullptr);
}

}  // namespace
