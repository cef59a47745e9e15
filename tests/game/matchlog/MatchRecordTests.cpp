#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "matchlog/MatchRecord.h"
#include "platform/json/JsonValue.h"

namespace {

using MatchLog::FrameView;
using MatchLog::kPlayerSlot;
using MatchLog::MatchRecord;

// A frame of knives by slot (bots 0 to 3, then the player); -1 marks a dead fighter.
FrameView Frame(std::array<int, MatchLog::kFighters> knives, std::array<bool, MatchLog::kBots> threatened = {}) {
    FrameView v;
    for (int slot = 0; slot < MatchLog::kFighters; ++slot) {
        v.Alive[slot] = knives[slot] >= 0;
        v.Knives[slot] = knives[slot] < 0 ? 0 : knives[slot];
    }
    v.Threatened = threatened;
    return v;
}

MatchRecord NewMatch() {
    std::array<MatchLog::BotInfo, MatchLog::kBots> bots;
    for (int i = 0; i < MatchLog::kBots; ++i) bots[i].Name = "Bot" + std::to_string(i);
    bots[2].Temperament = {{"FleeMargin", 3.0F}, {"PlayerHuntPercent", 45.0F}};
    return MatchRecord(std::move(bots), "Knifey");
}

std::vector<std::pair<double, std::string>> LeaderChanges(const MatchRecord& m) {
    std::vector<std::pair<double, std::string>> out;
    const Engine::JsonValue j = m.Json();
    for (const Engine::JsonValue& c : j.Find("leaderChanges")->Items()) {
        out.emplace_back(*c.Find("t")->GetNumber(), *c.Find("leader")->GetString());
    }
    return out;
}

TEST(MatchRecordTest, TheLeaderIsTheFirstAheadAndKeepsTheLeadOnATie) {
    struct Case {
        const char* what;
        std::vector<std::array<int, MatchLog::kFighters>> frames;  // one a second from 0
        std::vector<std::pair<double, std::string>> changes;
    };
    const std::vector<Case> cases = {
        {"all level: nobody leads", {{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}, {}},
        {"one ahead leads", {{5, 5, 5, 5, 5}, {5, 6, 5, 5, 5}}, {{1.0, "bot1"}}},
        {"caught up, the leader keeps it", {{5, 6, 5, 5, 5}, {5, 6, 6, 5, 5}}, {{0.0, "bot1"}}},
        {"overtaken", {{5, 6, 5, 5, 5}, {5, 6, 7, 5, 5}}, {{0.0, "bot1"}, {1.0, "bot2"}}},
        {"the leader dies: the strongest living takes over",
         {{5, 9, 5, 7, 5}, {5, -1, 5, 7, 5}},
         {{0.0, "bot1"}, {1.0, "bot3"}}},
        {"the leader falls behind two level fighters: the player first, then the lower index",
         {{5, 9, 5, 5, 5}, {8, 4, 5, 5, 8}, {9, 4, 9, 5, 3}},
         {{0.0, "bot1"}, {1.0, "player"}, {2.0, "bot0"}}},
    };
    for (const Case& c : cases) {
        MatchRecord m = NewMatch();
        for (std::size_t s = 0; s < c.frames.size(); ++s) m.Observe(static_cast<double>(s), Frame(c.frames[s]));
        EXPECT_EQ(LeaderChanges(m), c.changes) << c.what;
    }
}

TEST(MatchRecordTest, SamplesEverySecondWithTheFirstFrameAtOrAfterIt) {
    MatchRecord m = NewMatch();
    m.Observe(0.0, Frame({5, 5, 5, 5, 5}));
    m.Observe(0.5, Frame({6, 5, 5, 5, 5}));
    m.Observe(1.02, Frame({7, 5, 5, 5, 5}));
    // A long frame covers seconds 2 and 3 with the same picture; a dead fighter holds none.
    m.Observe(3.4, Frame({8, -1, 5, 5, 2}));
    m.Observe(3.9, Frame({9, -1, 5, 5, 2}));
    const auto& samples = m.KnivesPerSecond();
    EXPECT_EQ(samples[0], (std::vector<int>{5, 7, 8, 8}));
    EXPECT_EQ(samples[1], (std::vector<int>{5, 5, 0, 0}));
    EXPECT_EQ(samples[kPlayerSlot], (std::vector<int>{5, 5, 2, 2}));
}

TEST(MatchRecordTest, AFlightIsCountedWhenALivingBotFirstSeesAThreat) {
    MatchRecord m = NewMatch();
    const std::array<int, MatchLog::kFighters> level{5, 5, 5, 5, 5};
    const std::vector<std::array<bool, MatchLog::kBots>> looks = {
        {false, true, false, false},  {false, true, true, false},  // bot1 keeps running: one flight
        {false, false, true, false},  {false, true, true, false},  // bot1 runs again
        {false, false, false, false}, {false, false, false, true},
    };
    double t = 0.0;
    for (const auto& threatened : looks) m.Observe(t += 0.1, Frame(level, threatened));
    // A dead bot's last look does not count.
    m.Observe(t += 0.1, Frame({5, 5, 5, -1, 5}, {true, false, false, true}));
    EXPECT_EQ(m.Flees(), (std::array<int, MatchLog::kBots>{1, 2, 1, 1}));
}

TEST(MatchRecordTest, TellsHowTheMatchEndedAndWhoWon) {
    struct Case {
        std::array<int, MatchLog::kFighters> last;
        bool won;
        const char* ended;
        const char* winner;  // null for nobody
    };
    const std::vector<Case> cases = {
        {{4, 9, -1, 9, 6}, false, "time up", "bot1"},
        {{4, 3, -1, 2, 6}, true, "time up", "player"},
        {{-1, -1, -1, -1, 2}, true, "all rivals dead", "player"},
        {{4, 7, -1, 7, -1}, false, "player killed", "bot1"},
        {{-1, -1, -1, -1, -1}, false, "player killed", nullptr},
    };
    for (const Case& c : cases) {
        MatchRecord m = NewMatch();
        m.Observe(0.0, Frame({5, 5, 5, 5, 5}));
        m.End(88.5, c.won, Frame(c.last));
        const Engine::JsonValue j = m.Json();
        EXPECT_EQ(*j.Find("ended")->GetString(), c.ended);
        EXPECT_EQ(*j.Find("result")->GetString(), c.won ? "win" : "lose");
        if (c.winner == nullptr) {
            EXPECT_TRUE(j.Find("winner")->IsNull());
        } else {
            EXPECT_EQ(*j.Find("winner")->GetString(), c.winner) << c.ended;
        }
        EXPECT_DOUBLE_EQ(*j.Find("duration")->GetNumber(), 88.5);
    }
}

TEST(MatchRecordTest, KeepsTheKillsAndWhoKilledThePlayerAndNothingAfterTheEnd) {
    MatchRecord m = NewMatch();
    m.Observe(0.0, Frame({5, 5, 5, 5, 5}));
    m.Kill({1.5, "bot2", "walker", 3.0F, -4.0F, 5, 0, 87});
    m.Kill({2.0, "player", "walker", 1.0F, 1.0F, 5, 0, 86});
    m.Kill({9.0, "bot2", "walker", 0.0F, 0.0F, 6, 0, 79});
    m.Kill({30.25, "bot0", "bot3", -2.5F, 7.125F, 8, 3, 58});
    m.Kill({41.0, "bot2", "player", 1.0F, 2.0F, 9, 2, 47});
    m.End(42.0, false, Frame({8, 5, 9, -1, -1}));
    m.Kill({43.0, "bot0", "bot1", 0.0F, 0.0F, 8, 3, 46});  // the match is over: not kept
    const Engine::JsonValue j = m.Json();
    ASSERT_EQ(j.Find("kills")->Items().size(), 5U);
    const Engine::JsonValue& rival = j.Find("kills")->Items()[3];
    EXPECT_EQ(*rival.Find("killer")->GetString(), "bot0");
    EXPECT_EQ(*rival.Find("victim")->GetString(), "bot3");
    EXPECT_DOUBLE_EQ(*rival.Find("x")->GetNumber(), -2.5);
    EXPECT_DOUBLE_EQ(*rival.Find("z")->GetNumber(), 7.13);
    EXPECT_EQ(*rival.Find("killerKnives")->GetInt(), 8);
    EXPECT_EQ(*rival.Find("victimKnives")->GetInt(), 3);
    EXPECT_EQ(*rival.Find("secondsLeft")->GetInt(), 58);
    EXPECT_EQ(j.Find("walkersKilled")->Dump(), R"({"bot2":2,"player":1})");
    EXPECT_EQ(j.Find("playerKilledBy")->Dump(), R"({"killer":"bot2","killerKnives":9,"playerKnives":2})");
    EXPECT_EQ(*j.Find("ended")->GetString(), "player killed");
}

TEST(MatchRecordTest, NamesEachFighterWithTheBotsTemperaments) {
    MatchRecord m = NewMatch();
    m.Observe(0.0, Frame({5, 5, 5, 5, 5}, {false, false, true, false}));
    m.End(1.0, false, Frame({5, 5, 6, 5, -1}));
    const Engine::JsonValue j = m.Json();
    const auto& fighters = j.Find("fighters")->Items();
    ASSERT_EQ(fighters.size(), 5U);
    EXPECT_EQ(*fighters[0].Find("key")->GetString(), "player");
    EXPECT_EQ(*fighters[0].Find("name")->GetString(), "Knifey");
    EXPECT_EQ(fighters[0].Find("temperament"), nullptr);
    EXPECT_EQ(*fighters[3].Find("key")->GetString(), "bot2");
    EXPECT_EQ(fighters[3].Find("temperament")->Dump(), R"({"FleeMargin":3.0,"PlayerHuntPercent":45.0})");
    EXPECT_EQ(*fighters[3].Find("flees")->GetInt(), 1);
    EXPECT_EQ(*fighters[3].Find("finalKnives")->GetInt(), 6);
    EXPECT_EQ(*fighters[0].Find("finalKnives")->GetInt(), 0);
}

}  // namespace
