#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/LevelModel.h"
#include "match/PlayerScoreModel.h"
#include "platform/json/JsonValue.h"
#include "support/HeadlessRuntime.h"

namespace {

using Match::PlayerScoreModel;

struct PlayerScoreModelTest : ::testing::Test {
    PlayerScoreModelTest() {
        model.Construct(rt.runtime.Timers());
        rt.Frames(1);
    }
    void Seconds(double s) { rt.Frames(static_cast<int>(std::lround(s * 60.0))); }

    TestSupport::HeadlessRuntime rt;
    PlayerScoreModel model;
};

TEST_F(PlayerScoreModelTest, StartsAsTheTableSays) {
    EXPECT_EQ(model.Score()->Value(), 0);
    EXPECT_EQ(model.Kills().Value(), 0);
    EXPECT_EQ(model.Timer()->Value(), 0);
    EXPECT_EQ(model.Wave().Value(), 1);
    EXPECT_FALSE(model.Online().Value());
    EXPECT_FALSE(model.TimerRunning());
}

TEST_F(PlayerScoreModelTest, TheClockTicksOncePerSecondAndStopsItselfAtZero) {
    model.ZeroTimer(90);
    std::vector<int> seen;
    auto sub = model.Timer()->Subscribe([&](const int& v) { seen.push_back(v); });
    model.StartTimer();
    rt.Frames(59);
    EXPECT_EQ(model.Timer()->Value(), 90) << "a frame short of a second";
    rt.Frames(1);
    EXPECT_EQ(model.Timer()->Value(), 89);
    Seconds(89.0);
    EXPECT_EQ(model.Timer()->Value(), 0);
    EXPECT_FALSE(model.TimerRunning());
    Seconds(5.0);
    EXPECT_EQ(model.Timer()->Value(), 0) << "no further tick";
    ASSERT_EQ(seen.size(), 91U) << "the current value, then one per tick";
    EXPECT_EQ(seen.front(), 90);
    EXPECT_EQ(seen.back(), 0);
}

TEST_F(PlayerScoreModelTest, TheClockStandsStillWhileTheTimeScaleIsZero) {
    model.ZeroTimer(90);
    model.StartTimer();
    Seconds(0.5);
    rt.Time().SetTimeScale(0.0F);
    Seconds(10.0);
    EXPECT_EQ(model.Timer()->Value(), 90);
    rt.Time().SetTimeScale(1.0F);
    Seconds(0.5);
    EXPECT_EQ(model.Timer()->Value(), 89);
    Seconds(2.0);
    EXPECT_EQ(model.Timer()->Value(), 87);
}

TEST_F(PlayerScoreModelTest, PausingKeepsTheValueAndAStartGoesOnFromIt) {
    model.PauseTimer();  // nothing runs: nothing happens
    EXPECT_FALSE(model.TimerRunning());
    model.ZeroTimer(10);
    model.StartTimer();
    Seconds(3.0);
    model.PauseTimer();
    Seconds(3.0);
    EXPECT_EQ(model.Timer()->Value(), 7);
    model.StartTimer();
    model.StartTimer();  // a second start must not leave two clocks running
    Seconds(2.0);
    EXPECT_EQ(model.Timer()->Value(), 5);
    model.PauseTimer();
    Seconds(2.0);
    EXPECT_EQ(model.Timer()->Value(), 5);
}

TEST_F(PlayerScoreModelTest, ASubscriberOfTheOldScoreHearsTheCompletionAndNothingLater) {
    std::vector<std::string> old;
    auto oldScore = model.Score();
    auto sub = oldScore->Subscribe([&](const int& v) { old.push_back(std::to_string(v)); },
                                   [&] { old.emplace_back("completed"); });
    oldScore->SetValue(4);
    model.ZeroScore();
    model.Score()->SetValue(1);
    oldScore->SetValue(9);  // the old object is finished but still safe to touch
    EXPECT_EQ(old, (std::vector<std::string>{"0", "4", "completed"}));
    EXPECT_NE(model.Score(), oldScore);
    EXPECT_EQ(model.Score()->Value(), 1);

    std::vector<int> fresh;
    auto sub2 = model.Score()->Subscribe([&](const int& v) { fresh.push_back(v); });
    model.WrapScore(11);
    EXPECT_EQ(fresh, (std::vector<int>{1, 11}));
}

TEST_F(PlayerScoreModelTest, ATickWhoseListenerResetsTheClockIsSafe) {
    model.ZeroTimer(3);
    auto sub = model.Timer()->Subscribe([&](const int& v) {
        if (v == 2) model.ZeroTimer(50);
    });
    model.StartTimer();
    Seconds(2.0);
    EXPECT_EQ(model.Timer()->Value(), 49) << "the clock went on with the new object";
}

TEST_F(PlayerScoreModelTest, SettingAnEqualValueNotifiesNobody) {
    int kills = 0;
    int online = 0;
    auto a = model.Kills().Subscribe([&](const int&) { ++kills; });
    auto b = model.Online().Subscribe([&](const bool&) { ++online; });
    model.Kills().SetValue(0);
    model.Online().SetValue(false);
    EXPECT_EQ(kills, 1) << "only the value delivered on subscribing";
    EXPECT_EQ(online, 1);
    model.Kills().SetValue(1);
    EXPECT_EQ(kills, 2);
}

TEST_F(PlayerScoreModelTest, TheStateDumpCarriesTheFiveValuesAndTheClock) {
    model.ZeroTimer(90);
    model.StartTimer();
    model.Score()->SetValue(12);
    const auto state = Engine::JsonValue::Parse(model.StateJson());
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(model.StateJson(), R"({"Score":12,"Kills":0,"Timer":90,"Wave":1,"Online":false,"TimerRunning":true})");
}

TEST(LevelModel, WrapSetsTheLevelNumber) {
    Match::LevelModel level;
    EXPECT_EQ(level.LevelNumber().Value(), 0);
    EXPECT_EQ(level.MaxLevels, 0);
    level.Wrap(4);
    EXPECT_EQ(level.LevelNumber().Value(), 4);
}

}  // namespace
