#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "screens/GameplayRules.h"

namespace {

using Screens::ArrowSide;

TEST(GameplayRules, ClockTexts) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{90, "1 : 30"}, {65, "1 : 05"}, {9, "0 : 09"}, {60, "1 : 00"}, {0, "0 : 00"}, {-3, "0 : 00"}};
    for (const auto& c : cases) EXPECT_EQ(Screens::ClockText(c.seconds), c.text) << c.seconds;
}

TEST(GameplayRules, NicknamesOverTenCharactersAreShortened) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"Abcdefghijk", "Abcdefghi.."}, {"Abcdefghij", "Abcdefghij"}, {"", ""}, {"Bob", "Bob"}};
    for (const auto& c : cases) {
        std::string nick = c.in;
        Screens::ShortenNickName(nick);
        EXPECT_EQ(nick, c.out) << c.in;
    }
}

TEST(GameplayRules, KnifeTextsReadBack) {
    EXPECT_EQ(Screens::ReadKnifeText("12"), 12);
    EXPECT_EQ(Screens::ReadKnifeText("-1"), -1);
    EXPECT_EQ(Screens::ReadKnifeText(""), 0);
    EXPECT_EQ(Screens::ReadKnifeText("x"), 0);
}

TEST(GameplayRules, TableSortIsStableWithThePlayerFirstOnTies) {
    using Rows = std::array<int, 5>;
    const struct {
        Screens::RowCounts knives;
        Rows order;
    } cases[] = {
        {{3, 3, 3, 3, 3}, {0, 1, 2, 3, 4}},   // all equal: row order
        {{2, 5, 2, 5, 1}, {1, 3, 0, 2, 4}},   // rivals with equal counts by id, player above an equal rival
        {{4, 9, 4, -1, 4}, {1, 0, 2, 4, 3}},  // a dead rival (-1) sinks to the bottom
        {{0, -1, -1, -1, -1}, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) EXPECT_EQ(Screens::SortRows(c.knives), c.order);
}

TEST(GameplayRules, MostPowerfulComparesWithEveryEntryButTheSkippedOne) {
    // The skipped entry (the first bot's) never counts; the player's does.
    EXPECT_TRUE(Screens::IsMostPowerful({3, 99, 2, 1, 0}, 3, 1));
    EXPECT_FALSE(Screens::IsMostPowerful({4, 0, 2, 1, 0}, 3, 1));
    EXPECT_TRUE(Screens::IsMostPowerful({0, 0, 0, 0, 0}, 0, 1));
}

TEST(GameplayRules, TimeUpVerdict) {
    EXPECT_FALSE(Screens::PlayerBeaten({5, 5, 1, 5, 0}));  // tied for the most: a win
    EXPECT_TRUE(Screens::PlayerBeaten({5, 5, 1, 6, 0}));   // one knife more for a rival: a loss
    EXPECT_FALSE(Screens::PlayerBeaten({0, -1, -1, -1, -1}));
}

TEST(GameplayRules, PointerPlacementOnEachEdge) {
    const float leftX = -500.0F;
    const float rightX = 500.0F;
    const float bottomY = -880.0F;
    const struct {
        Engine::Vector2 offset;
        bool visible;
        bool change;
        ArrowSide side;
        Engine::Vector2 position;
    } cases[] = {
        {{3, 4}, true, true, ArrowSide::None, {}},                              // in view: all hidden
        {{3, -4}, false, true, ArrowSide::Bottom, {0.6F * 424.0F, bottomY}},    // behind: bottom, x = n.x * 424
        {{-6, -8}, false, true, ArrowSide::Bottom, {-0.6F * 424.0F, bottomY}},  // keeps the marker's height
        {{8, 6}, false, true, ArrowSide::Right, {rightX, (0.6F - 0.5F) * 1180.0F}},
        {{-8, 6}, false, true, ArrowSide::Left, {leftX, (0.6F - 0.5F) * 1180.0F}},
        {{6, 0.8F}, false, true, ArrowSide::Right, {rightX, (0.8F / 6.053F - 0.5F) * 1300.0F}},
        {{0, 5}, false, true, ArrowSide::Left, {leftX, 0.5F * 1180.0F}},  // straight ahead, top of the edge
        {{5, 0}, false, false, ArrowSide::None, {}},                      // straight to the side: unchanged
        {{0, 0}, false, false, ArrowSide::None, {}},                      // zero offset: unchanged
    };
    for (const auto& c : cases) {
        const Screens::ArrowPlacement p = Screens::PlaceArrow(c.offset, c.visible, leftX, rightX, bottomY);
        EXPECT_EQ(p.change, c.change) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(p.side, c.side) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(p.position.x, c.position.x, 0.5F) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(p.position.y, c.position.y, 0.5F) << c.offset.x << "," << c.offset.y;
    }
}

TEST(GameplayRules, PointersOnOneEdgeStayApart) {
    const float gap = Screens::kPointerGap;
    const struct {
        float along;
        std::vector<float> taken;
        float place;
    } cases[] = {
        {300.0F, {}, 300.0F},                                // alone: kept
        {300.0F, {-300.0F}, 300.0F},                         // already clear: kept
        {300.0F, {300.0F}, 300.0F - gap},                    // the same place: one step towards the middle
        {-300.0F, {-300.0F}, -300.0F + gap},                 // from either side
        {300.0F, {300.0F, 300.0F - gap}, 300.0F - 2 * gap},  // three in one direction: a column
        {0.0F, {40.0F}, 40.0F + gap},                        // near the middle: past the other one
    };
    for (const auto& c : cases) {
        const float place = Screens::SeparateOnEdge(c.along, c.taken);
        EXPECT_NEAR(place, c.place, 0.01F) << c.along;
        for (const float other : c.taken) EXPECT_GE(std::fabs(place - other), gap - 0.01F) << c.along;
    }
}

}  // namespace
