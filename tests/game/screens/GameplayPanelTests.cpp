#include <gtest/gtest.h>

#include <cmath>

#include "ScreenRig.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/GameplayPanel.h"
#include "support/AllocationCounter.h"

namespace {

using Screens::GameplayPanel;
using ScreenTesting::ScreenRig;

struct GameplayPanelTest : ::testing::Test {
    GameplayPanelTest() {
        rig.Score().ZeroTimer(90);
        rig.Profiler().UserData().NickName = "TheLongestName";
        panel = &rig.Open<GameplayPanel>("NewGameplayPanel");
    }
    void Knives(int id, int knives, const std::string& nick = "Rival") {
        rig.Bus().Fire(Signals::OnKnviesUiUpdateSignal{id, knives, nick, Engine::Color{0.9F, 0.2F, 0.2F, 1}});
    }
    void Dead(int id) { rig.Bus().Fire(Signals::OnPlayerEnemyDeadSignal{id}); }
    void Position(int id, Engine::Vector2 offset, bool visible = false) {
        rig.Bus().Fire(Signals::OnPlayerEnemyPositionSignal{id, offset, visible});
    }
    // The table place a row has been sent to: its rectangle's anchored position after the tweens.
    int PlaceOf(int row) {
        const Engine::Vector2 p = rig.Widget<Engine::Ui::RectTransform>(*panel, Row(row)).AnchoredPosition();
        for (int place = 0; place < 5; ++place) {
            if (std::abs(p.y - Screens::kTablePlaces[place].y) < 0.5F) return place;
        }
        return -1;
    }
    static std::string Row(int row) { return "_player" + std::to_string(row + 1) + "NameImg"; }
    const std::string& Text(const std::string& field) { return rig.TextOf(*panel, field); }
    Engine::Ui::Image& Image(const std::string& field) { return rig.Widget<Engine::Ui::Image>(*panel, field); }

    ScreenRig rig;
    GameplayPanel* panel = nullptr;
};

TEST_F(GameplayPanelTest, OpensWithTheClockAndTheStartSound) {
    EXPECT_EQ(Text("_timerText"), "1 : 30");
    rig.Score().Timer()->SetValue(65);
    EXPECT_EQ(Text("_timerText"), "1 : 05");
    rig.Score().Kills().SetValue(2);
    EXPECT_EQ(Text("_killsText"), "2");
    ASSERT_FALSE(rig.sounds.empty());
    EXPECT_EQ(rig.sounds.front(), Core::SfxType::Gamestart);
}

TEST_F(GameplayPanelTest, RowsShowNamesAndThePlayersProfileName) {
    Knives(100, 3, "SignalName");
    Knives(0, 2, "Abcdefghijk");
    Knives(1, 2, "Abcdefghij");
    EXPECT_EQ(Text("_player1NameText"), "TheLonges..");  // the profile's name, not the signal's
    EXPECT_EQ(Text("_player1ScoreText"), "3");
    EXPECT_EQ(Text("_player2NameText"), "Abcdefghi..");
    EXPECT_EQ(Text("_player3NameText"), "Abcdefghij");
    EXPECT_EQ(Text("_leftText0"), "2");
    EXPECT_EQ(Text("_bottomText0"), "2");
}

TEST_F(GameplayPanelTest, EqualCountsRankThePlayerFirstAndRivalsById) {
    for (int id : {3, 2, 1, 0}) Knives(id, 4);
    Knives(100, 4);
    rig.Seconds(0.6);
    for (int row = 0; row < 5; ++row) EXPECT_EQ(PlaceOf(row), row) << row;
    Knives(2, 5);  // row 4 climbs to the top, the others keep their order below it
    rig.Seconds(0.6);
    EXPECT_EQ(PlaceOf(3), 0);
    EXPECT_EQ(PlaceOf(0), 1);
    EXPECT_EQ(PlaceOf(1), 2);
    EXPECT_EQ(PlaceOf(2), 3);
    EXPECT_EQ(PlaceOf(4), 4);
}

TEST_F(GameplayPanelTest, ADeadRivalShowsItsSkullFadesAndSinksAtTheNextUpdate) {
    for (int id : {0, 1, 2, 3}) Knives(id, 1);
    Knives(0, 6);
    rig.Seconds(0.6);
    ASSERT_EQ(PlaceOf(1), 0);
    Dead(0);
    EXPECT_TRUE(Image("_skulls1").Enabled());
    EXPECT_FALSE(rig.Widget<Engine::Ui::Text>(*panel, "_player2ScoreText").Enabled());
    EXPECT_EQ(Text("_player2ScoreText"), "-1");
    EXPECT_EQ(Text("_rightText0"), "0");
    EXPECT_FALSE(Image("_left0").gameObject().ActiveSelf());
    Position(0, {3, -4});  // a late report for the dead rival shows no pointer
    EXPECT_FALSE(Image("_bottom0").IsActiveAndEnabled());
    rig.Seconds(0.6);
    EXPECT_NEAR(Image("_player2NameImg").Alpha(), 0.5F, 1e-3F);
    EXPECT_EQ(PlaceOf(1), 0);  // nothing re-sorts until the next knife update
    Knives(100, 0);
    rig.Seconds(0.6);
    EXPECT_EQ(PlaceOf(1), 4);
}

TEST_F(GameplayPanelTest, TimeUpVerdicts) {
    const struct {
        int player;
        int rival;
        bool win;
    } cases[] = {{5, 5, true}, {5, 6, false}};
    for (const auto& c : cases) {
        ScreenRig r;
        r.Score().ZeroTimer(90);
        r.Open<GameplayPanel>("NewGameplayPanel");
        r.Bus().Fire(Signals::OnKnviesUiUpdateSignal{100, c.player, "", {}});
        r.Bus().Fire(Signals::OnKnviesUiUpdateSignal{2, c.rival, "R", {1, 1, 1, 1}});
        r.sounds.clear();
        r.Score().Timer()->SetValue(0);
        ASSERT_EQ(r.sounds.size(), 1U);
        EXPECT_EQ(r.sounds[0], c.win ? Core::SfxType::Dead : Core::SfxType::WaveComplete);
        r.Seconds(1.0);
        EXPECT_GT(r.Time().TimeScale(), 0.0F);
        EXPECT_TRUE(r.gameOvers.empty() && r.Count("WaveComplete") == 0);
        r.Seconds(1.1);  // the slow-down runs on real time, though the game time stops with it
        EXPECT_EQ(r.Time().TimeScale(), 0.0F);
        EXPECT_EQ(r.Count("WaveComplete"), c.win ? 1 : 0);
        EXPECT_EQ(r.gameOvers.size(), c.win ? 0U : 1U);
    }
}

TEST_F(GameplayPanelTest, FourDeathsWinAndIdsOutsideTheRivalsCount) {
    Dead(0);
    Dead(7);
    Dead(-1);
    EXPECT_EQ(panel->DeadPlayers(), 3);
    rig.Seconds(2.5);
    EXPECT_EQ(rig.Count("WaveComplete"), 0);
    Dead(3);
    rig.Seconds(2.1);
    EXPECT_EQ(rig.Count("WaveComplete"), 1);
    EXPECT_EQ(rig.Time().TimeScale(), 0.0F);
    EXPECT_TRUE(rig.gameOvers.empty());
}

TEST_F(GameplayPanelTest, MostPowerfulIsAnnouncedWhenTheRivalLeads) {
    Knives(100, 4);
    Knives(2, 3);
    EXPECT_TRUE(rig.mostPowerful.empty());
    Knives(2, 4);
    ASSERT_EQ(rig.mostPowerful.size(), 1U);
    EXPECT_EQ(rig.mostPowerful[0], 2);
}

TEST_F(GameplayPanelTest, ASecondKillMessageRestartsFromTheLeft) {
    Engine::Ui::RectTransform& box = rig.Widget<Engine::Ui::RectTransform>(*panel, "_killTransform");
    rig.Bus().Fire(Signals::OnPlayerKillSignal{"First", {1, 0, 0, 1}});
    rig.Seconds(0.6);
    EXPECT_NEAR(box.LocalPosition().x, -29.154F, 0.5F);
    rig.Bus().Fire(Signals::OnPlayerKillSignal{"Second", {0, 0, 1, 1}});
    EXPECT_NEAR(box.LocalPosition().x, -1057.0F, 0.01F);
    EXPECT_EQ(Text("_killNick"), "Second");
    rig.Seconds(0.55);
    EXPECT_NEAR(box.LocalPosition().x, -29.154F, 0.5F);
    rig.Seconds(0.75);
    EXPECT_NEAR(box.LocalPosition().x, -1057.0F, 0.5F);
    EXPECT_EQ(std::count(rig.sounds.begin(), rig.sounds.end(), Core::SfxType::KillMsg), 2);
}

TEST_F(GameplayPanelTest, PointersOnEachEdge) {
    auto drawn = [&](const char* side, int i) {
        const Engine::Ui::Image& marker = Image(std::string("_") + side + std::to_string(i));
        return marker.IsActiveAndEnabled();
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(drawn("left", i) || drawn("right", i) || drawn("bottom", i)) << "hidden at the start";
    }
    Engine::Ui::RectTransform& bottom = Image("_bottom1").Layout();
    const float bottomY = bottom.LocalPosition().y;
    Position(1, {3, -4});
    EXPECT_TRUE(drawn("bottom", 1));
    EXPECT_FALSE(drawn("left", 1) || drawn("right", 1));
    EXPECT_NEAR(bottom.LocalPosition().x, 0.6F * 424.0F, 0.01F);
    EXPECT_NEAR(bottom.LocalPosition().y, bottomY, 0.01F);
    Position(1, {0, 0});  // a zero offset changes nothing
    EXPECT_TRUE(drawn("bottom", 1));
    EXPECT_NEAR(bottom.LocalPosition().x, 0.6F * 424.0F, 0.01F);
    Position(1, {8, 6});  // ahead on the right
    EXPECT_TRUE(drawn("right", 1));
    EXPECT_FALSE(drawn("bottom", 1));
    EXPECT_NEAR(Image("_right1").Layout().LocalPosition().y, 0.1F * 1180.0F, 0.01F);
    EXPECT_NEAR(Image("_right1").Layout().LocalPosition().x, Image("_right0").Layout().LocalPosition().x, 0.01F);
    Position(1, {-6, 0.8F});  // slightly ahead on the left: the lower half of the edge
    EXPECT_TRUE(drawn("left", 1));
    EXPECT_LT(Image("_left1").Layout().LocalPosition().y, 0.0F);
    Position(1, {-6, 2}, true);  // in view: no pointer
    EXPECT_FALSE(drawn("left", 1) || drawn("right", 1) || drawn("bottom", 1));
    Position(9, {3, -4});  // not a rival: ignored
    EXPECT_FALSE(drawn("bottom", 0));
}

TEST_F(GameplayPanelTest, TwoRivalsInOneDirectionKeepBothCountsReadable) {
    Position(0, {8, 6});
    Position(2, {8, 6});
    const Engine::Vector3 first = Image("_right0").Layout().LocalPosition();
    const Engine::Vector3 second = Image("_right2").Layout().LocalPosition();
    EXPECT_TRUE(Image("_right0").IsActiveAndEnabled() && Image("_right2").IsActiveAndEnabled());
    EXPECT_NEAR(first.y, 0.1F * 1180.0F, 0.01F);  // the lower id keeps its place
    EXPECT_NEAR(second.x, first.x, 0.01F);        // the same edge
    EXPECT_GE(std::fabs(second.y - first.y), Screens::kPointerGap - 0.01F);
    Position(2, {3, -4});  // moved behind: back to its own place on the bottom edge
    EXPECT_NEAR(Image("_bottom2").Layout().LocalPosition().x, 0.6F * 424.0F, 0.01F);
}

TEST_F(GameplayPanelTest, DestroyDropsTheSignalHandlers) {
    panel->Destroy(false);
    Knives(0, 9, "Late");
    EXPECT_NE(Text("_player2NameText"), "Late");
}

TEST_F(GameplayPanelTest, AStillTableAllocatesNothingPerFrame) {
    for (int id : {0, 1, 2, 3}) Knives(id, id + 1, "Rival" + std::to_string(id));
    Knives(100, 2);
    rig.Seconds(1.0);
    auto frame = [&] {
        for (int id : {0, 1, 2, 3}) Knives(id, id + 1, "Rival" + std::to_string(id));
        Knives(100, 2);
        Position(0, {-5, 3});
        Position(1, {5, 3});
        Position(2, {2, -6});
        Position(3, {0, 5}, true);
        Position(100, {1, 1});
        rig.rt.Frames(1);
    };
    rig.mostPowerful.reserve(256);
    frame();
    const TestSupport::AllocationScope allocations;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(allocations.Count(), 0U);
}

}  // namespace
