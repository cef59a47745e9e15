// The stand-in player's judgement from fixture views of the screen: which control it taps and
// when, what it does at the result screen and the advert, when it quits, and how it steers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "autopilot/Pilot.h"

namespace {

using Autopilot::Pilot;
using Autopilot::Step;
using Autopilot::Style;
using Autopilot::View;

Engine::Ui::ShownWidget Shown(const std::string& path, Engine::Ui::Rect window, bool pressable = true,
                              float alpha = 1.0F) {
    Engine::Ui::ShownWidget w;
    w.path = path;
    w.kind = pressable ? "button" : "image";
    w.window = window;
    w.alpha = alpha;
    w.pressable = pressable;
    return w;
}

const Engine::Ui::Rect kPlay{{390, 120}, {300, 120}};
const Engine::Ui::Rect kLeft{{100, 150}, {300, 100}};
const Engine::Ui::Rect kRight{{680, 150}, {300, 100}};
const Engine::Ui::Rect kCorner{{880, 1700}, {90, 90}};

View Home() { return {.widgets = {Shown("HUD/HomeScreenPanel/Safe/PlayButton", kPlay)}}; }
View Result(const std::string& screen, bool covered = false) {
    return {.widgets = {Shown("HUD/" + screen + "/Safe/Earn2xButton", kLeft, !covered),
                        Shown("HUD/" + screen + "/Safe/ContinueButton", kRight, !covered)}};
}
View Advert(const std::string& control) {
    View v = Result("WinPanel", true);
    v.widgets.push_back(Shown("AdOverlay/Screen/Backdrop", {{0, 0}, {1080, 1920}}, false));
    if (!control.empty()) v.widgets.push_back(Shown("AdOverlay/Screen/" + control, kCorner));
    return v;
}

// The view shown from `from` for `seconds`, frame by frame; the first step that is not a wait.
Step Watch(Pilot& pilot, const View& view, double from, double seconds) {
    for (double t = from; t < from + seconds; t += 1.0 / 60) {
        const Step s = pilot.Next(view, t);
        if (s.kind != Step::Kind::Wait) return s;
    }
    return {};
}

TEST(Pilot, TapsAShownControlAtItsMiddleAfterAReactionTime) {
    Pilot pilot(Style::Careful, 1, 1);
    EXPECT_EQ(Watch(pilot, Home(), 0.0, 0.4).kind, Step::Kind::Wait) << "too soon for a player's eye";
    const Step tap = Watch(pilot, Home(), 0.4, 0.3);
    EXPECT_EQ(tap.kind, Step::Kind::Tap);
    EXPECT_EQ(tap.control, "PlayButton");
    EXPECT_EQ(tap.at, (Engine::Vector2{540, 180}));
}

TEST(Pilot, LeavesAloneWhatItCannotPressOrDoesNotYetSee) {
    struct Case {
        const char* name;
        View view;
    };
    const std::vector<Case> cases = {
        {"fading in", {.widgets = {Shown("HUD/HomeScreenPanel/Safe/PlayButton", kPlay, true, 0.5F)}}},
        {"covered", {.widgets = {Shown("HUD/HomeScreenPanel/Safe/PlayButton", kPlay, false)}}},
        {"another screen's button", {.widgets = {Shown("HUD/SkinScreenPanel/Safe/PlayButton", kPlay)}}},
        {"the loading screen", {.widgets = {Shown("HUD/LoadingPanel/Safe/Bar", kPlay, false)}}},
        {"a character but no in-game display",
         {.me = View::Ring{{540, 900}, 5}, .knives = {{700, 900}}, .widgets = {}}},
    };
    for (const Case& c : cases) {
        Pilot pilot(Style::Greedy, 1, 1);
        EXPECT_EQ(Watch(pilot, c.view, 0.0, 3.0).kind, Step::Kind::Wait) << c.name;
    }
}

// Greedy always asks for the video and watches it to its end; after its matches it quits at
// the menu rather than playing again.
TEST(Pilot, GreedyDoublesTheCoinsWatchesTheAdvertAndQuitsAfterItsMatches) {
    Pilot pilot(Style::Greedy, 1, 7);
    Step s = Watch(pilot, Result("LosePanel"), 0.0, 2.0);
    EXPECT_EQ(s.control, "Earn2xButton");
    EXPECT_EQ(pilot.ResultsSeen(), 1);
    EXPECT_EQ(Watch(pilot, Advert(""), 2.0, 2.0).kind, Step::Kind::Wait) << "the video plays";
    EXPECT_EQ(Watch(pilot, Advert("SkipButton"), 4.0, 6.0).kind, Step::Kind::Wait) << "greedy never skips";
    s = Watch(pilot, Advert("CloseButton"), 10.0, 2.0);
    EXPECT_EQ(s.control, "CloseButton");
    EXPECT_EQ(s.at, (Engine::Vector2{925, 1745}));
    EXPECT_EQ(Watch(pilot, Home(), 12.0, 2.0).kind, Step::Kind::Quit);

    Pilot twice(Style::Greedy, 2, 7);
    Watch(twice, Result("WinPanel"), 0.0, 2.0);
    EXPECT_EQ(Watch(twice, Home(), 12.0, 2.0).control, "PlayButton") << "one match of two played";
}

TEST(Pilot, TakesThePlainRewardWhenNoAdvertComes) {
    Pilot pilot(Style::Greedy, 1, 7);
    EXPECT_EQ(Watch(pilot, Result("WinPanel"), 0.0, 2.0).control, "Earn2xButton");
    const Step s = Watch(pilot, Result("WinPanel"), 2.0, 6.0);
    EXPECT_EQ(s.control, "ContinueButton");
    EXPECT_EQ(pilot.ResultsSeen(), 1) << "still the same result screen";
}

// Aggressive draws its choice from the seed: the same seed always chooses alike, and some
// seeds take the plain reward while others ask for the video.
TEST(Pilot, AggressiveChoosesAtTheResultByItsSeed) {
    std::vector<std::string> firsts;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Pilot a(Style::Aggressive, 1, seed);
        Pilot b(Style::Aggressive, 1, seed);
        const Step sa = Watch(a, Result("LosePanel"), 0.0, 2.0);
        EXPECT_EQ(sa.control, Watch(b, Result("LosePanel"), 0.0, 2.0).control) << seed;
        firsts.emplace_back(sa.control);
    }
    EXPECT_NE(std::find(firsts.begin(), firsts.end(), "ContinueButton"), firsts.end());
    EXPECT_NE(std::find(firsts.begin(), firsts.end(), "Earn2xButton"), firsts.end());
}

TEST(Pilot, SteersInTheMatchByStyleFromTheRingsOnScreen) {
    struct Case {
        const char* name;
        Style style;
        int rivalKnives;
        float expectedX;  // the sign of the way's x: toward (+) or away from (-) the rival on the right
    };
    const std::vector<Case> cases = {
        {"careful runs from a stronger ring", Style::Careful, 9, -1},
        {"aggressive chases a weaker ring", Style::Aggressive, 3, +1},
        {"greedy goes for the knife on the left, past a slightly stronger ring", Style::Greedy, 7, -1},
    };
    for (const Case& c : cases) {
        View v{.me = View::Ring{{540, 900}, 5},
               .rivals = {{{740, 900}, c.rivalKnives}},
               .knives = {{340, 900}},
               .widgets = {Shown("HUD/GameplayPanel/Safe/ClockPill/TimerText", kCorner, false)}};
        const Step s = Pilot(c.style, 1, 1).Next(v, 10.0);
        ASSERT_EQ(s.kind, Step::Kind::Steer) << c.name;
        EXPECT_NEAR(s.at.x, c.expectedX, 1e-4) << c.name;
        EXPECT_NEAR(s.at.y, 0, 1e-4) << c.name;
    }
}

// Crates, rocks, trees and bushes knock ring knives off: it walks round those in its way,
// and backs off when its ring lost a knife with no rival ring near (it scraped one).
TEST(Pilot, KeepsItsRingClearOfObstaclesOnScreen) {
    struct Case {
        const char* name;
        std::vector<View::Obstacle> obstacles;
        bool straight;  // keeps the way to the knife above it
    };
    const std::vector<Case> cases = {
        {"nothing in the way", {}, true},
        {"a crate off to the side", {{{900, 1100}, 60}}, true},
        {"a crate behind", {{{540, 700}, 60}}, true},
        {"a crate between it and the knife", {{{540, 1100}, 60}}, false},
    };
    for (const Case& c : cases) {
        const View v{.me = View::Ring{{540, 900}, 5, 100},
                     .knives = {{540, 1400}},
                     .obstacles = c.obstacles,
                     .widgets = {Shown("HUD/GameplayPanel/Safe/ClockPill/TimerText", kCorner, false)}};
        const Step s = Pilot(Style::Greedy, 1, 1).Next(v, 10.0);
        ASSERT_EQ(s.kind, Step::Kind::Steer) << c.name;
        EXPECT_EQ(std::abs(s.at.x) < 1e-4F, c.straight) << c.name << ": " << s.at.x << ", " << s.at.y;
        EXPECT_GT(s.at.y, 0.0F) << c.name << ": still on its way up the screen";
    }

    Pilot pilot(Style::Greedy, 1, 1);
    View v{.me = View::Ring{{540, 900}, 5, 100},
           .knives = {{540, 1400}},
           .widgets = {Shown("HUD/GameplayPanel/Safe/ClockPill/TimerText", kCorner, false)}};
    EXPECT_GT(pilot.Next(v, 10.0).at.y, 0.9F);
    v.me->knives = 4;
    EXPECT_LT(pilot.Next(v, 10.1).at.y, 0.0F) << "a knife lost to something unseen: back off";
    EXPECT_GT(pilot.Next(v, 11.0).at.y, 0.9F) << "and then on its way again";
    v.rivals = {{{640, 900}, 6, 100}};
    v.me->knives = 3;
    EXPECT_GT(pilot.Next(v, 11.1).at.y, 0.0F) << "a knife lost in a clash with a rival ring is no scrape";
}

}  // namespace
