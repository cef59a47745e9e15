#include <cmath>
#include <limits>

#include <set>

#include "BotFixture.h"
#include "bots/BotActions.h"
#include "platform/bt/BehaviourTree.h"
#include "platform/bt/BehaviourTreeLibrary.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/time/Time.h"
#include "player/WeaponConfig.h"
#include "player/WeaponTrigger.h"
#include "support/DrawnParts.h"
#include "waves/RivalMarks.h"

namespace {

using BotTesting::BotRig;
using Opponents::PlayerEnemy;

float TreeFloat(const PlayerEnemy& bot, const char* name) { return bot.Tree()->GetFloat(name); }
bool TreeBool(const PlayerEnemy& bot, const char* name) { return bot.Tree()->GetBool(name); }

void GrowTo(PlayerEnemy& bot, int knives) {
    while (bot.KnivesHeld() < knives) bot.AddKnife(bot.transform().Position());
}

void LoseKnives(PlayerEnemy& bot, int count) {
    for (int i = 0; i < count; ++i) bot.RemoveKnife(*bot.GetKnivesList().back().Object.Get());
}

TEST(PlayerEnemyTest, NewBotHoldsFiveKnivesAndReportsItself) {
    BotRig rig;
    const Engine::Color red{0.9F, 0.1F, 0.1F, 1.0F};
    PlayerEnemy& bot = rig.SpawnBot(2, {1, 0, 1}, "KNIFER", red);
    ASSERT_EQ(bot.KnivesHeld(), 5);
    EXPECT_FLOAT_EQ(bot.Ring().KnivesDistance(), 0.3F);
    ASSERT_FALSE(rig.reports.empty());
    const auto& r = rig.reports.back();
    EXPECT_EQ(r.Id, 2);
    EXPECT_EQ(r.Knives, 5);
    EXPECT_EQ(r.NickName, "KNIFER");
    EXPECT_EQ(r.Color.r, red.r);
    EXPECT_EQ(r.Color.a, red.a);
    EXPECT_FLOAT_EQ(TreeFloat(bot, "CurrentSpeed"), 1.6F);
    // The ring's knives are bot knives, from the bots' share of the configuration.
    const auto& weapons = rig.runtime.AppScope().Resolve<Player::WeaponConfig>().Weapons;
    const auto first = weapons.begin() + Player::WeaponConfig::kFirstBotKnife;
    const auto last = weapons.begin() + Player::WeaponConfig::kLastBotKnife + 1;
    EXPECT_NE(std::find(first, last, bot.KnifeTemplate()), last);
    for (const auto& e : bot.GetKnivesList()) {
        EXPECT_TRUE(e.Object.Get()->GetComponent<Player::WeaponTrigger>()->EnemyEquipped());
    }
}

TEST(PlayerEnemyTest, PlayerKnivesPercentFollowsThePlayersReports) {
    struct Case {
        int botKnives, playerKnives, secondsLeft;
        float expected;
    };
    const Case cases[] = {{5, 10, 45, 22.5F}, {5, 5, 90, 90.0F}, {6, 20, 10, 3.0F}, {8, 4, 0, 0.0F}};
    for (const Case& c : cases) {
        BotRig rig;
        PlayerEnemy& bot = rig.SpawnBot(0, {0, 0, 0});
        GrowTo(bot, c.botKnives);
        rig.Score().WrapTimer(c.secondsLeft);
        rig.Bus().Fire(Signals::OnKnviesUiUpdateSignal{PlayerEnemy::kPlayerReportId, c.playerKnives, "PLAYER", {}});
        EXPECT_FLOAT_EQ(TreeFloat(bot, "PlayerKnivesPercent"), c.expected)
            << c.botKnives << " vs " << c.playerKnives << " at " << c.secondsLeft;
    }
    // A player with no knives gives an infinite percentage, as float division does.
    BotRig rig;
    PlayerEnemy& bot = rig.SpawnBot(0, {0, 0, 0});
    rig.Score().WrapTimer(30);
    rig.Bus().Fire(Signals::OnKnviesUiUpdateSignal{PlayerEnemy::kPlayerReportId, 0, "PLAYER", {}});
    EXPECT_TRUE(std::isinf(TreeFloat(bot, "PlayerKnivesPercent")));
}

TEST(PlayerEnemyTest, RivalReportsSortIdsAndMarkTheWeakest) {
    struct Step {
        int id, knives;
        std::array<int, 4> ids;
        bool less;
    };
    // The sorted list is written by position, so later reports land where the sort put them.
    const Step steps[] = {{1, 6, {6, 0, 0, 0}, false}, {2, 5, {6, 5, 0, 0}, false}, {3, 7, {7, 6, 5, 0}, false},
                          {3, 8, {8, 7, 6, 5}, false}, {3, 6, {8, 7, 6, 6}, true},  {0, 2, {8, 7, 6, 6}, true},
                          {1, 4, {8, 6, 6, 4}, false}};
    BotRig rig;
    PlayerEnemy& bot = rig.SpawnBot(0, {0, 0, 0});
    // Another bot with the same index as this one would be its own report: none is sent here.
    for (const Step& s : steps) {
        if (s.id == 0) {
            rig.Bus().Fire(Signals::OnKnviesUiUpdateSignal{0, s.knives, "SELF", {}});
        } else {
            rig.Bus().Fire(Signals::OnKnviesUiUpdateSignal{s.id, s.knives, "RIVAL", {}});
        }
        EXPECT_EQ(bot.Ids(), s.ids) << "after bot " << s.id << " reported " << s.knives;
        EXPECT_EQ(TreeBool(bot, "IsLessPowerfull"), s.less) << "after bot " << s.id << " reported " << s.knives;
    }
}

TEST(PlayerEnemyTest, OnlyTheNamedBotIsMostPowerful) {
    BotRig rig;
    PlayerEnemy& a = rig.SpawnBot(0, {-3, 0, 0});
    PlayerEnemy& b = rig.SpawnBot(1, {3, 0, 0});
    for (int leader : {1, 0, PlayerEnemy::kPlayerReportId}) {
        rig.Bus().Fire(Signals::OnMostPowerfulPlayerSignal{leader});
        EXPECT_EQ(TreeBool(a, "IsMostPowerful"), leader == 0);
        EXPECT_EQ(TreeBool(b, "IsMostPowerful"), leader == 1);
        EXPECT_EQ(a.LeaderId(), leader);
    }
}

TEST(PlayerEnemyTest, DeathNeedsThreeKnivesOrFewerAndCreditsOnlyThePlayer) {
    struct Case {
        int knivesLost;
        bool playerKilled;
        bool dies;
    };
    const Case cases[] = {{1, true, false}, {2, true, true}, {2, false, true}, {4, false, true}, {0, false, false}};
    for (const Case& c : cases) {
        BotRig rig;
        PlayerEnemy& bot = rig.SpawnBot(3, {0, 0, 0}, "VICTIM", {0, 1, 0, 1});
        LoseKnives(bot, c.knivesLost);
        const int held = bot.KnivesHeld();
        bot.DeathRagdoll(c.playerKilled);
        const bool credited = c.dies && c.playerKilled;
        SCOPED_TRACE(testing::Message() << held << " knives, by player " << c.playerKilled);
        EXPECT_EQ(!bot.Alive(), c.dies);
        EXPECT_EQ(rig.Score().Score()->Value(), credited ? 10 : 0);
        EXPECT_EQ(rig.Score().Kills().Value(), credited ? 1 : 0);
        EXPECT_EQ(rig.kills.size(), credited ? 1U : 0U);
        EXPECT_EQ(rig.positions.size(), credited ? 1U : 0U);
        EXPECT_EQ(rig.deaths, c.dies ? std::vector<int>{3} : std::vector<int>{});
        EXPECT_EQ(bot.KnivesHeld(), c.dies ? 0 : held);
        if (credited) {
            EXPECT_EQ(rig.kills[0].NickName, "VICTIM");
            EXPECT_EQ(rig.positions[0].Id, 3);
            EXPECT_FALSE(rig.positions[0].Visible);
        }
        // A second hit on the body changes nothing.
        bot.DeathRagdoll(c.playerKilled);
        EXPECT_EQ(rig.deaths.size(), c.dies ? 1U : 0U);
    }
}

TEST(PlayerEnemyTest, DeadBotDropsItsKnivesAndIsGoneAfterTheFade) {
    BotRig rig;
    PlayerEnemy& bot = rig.SpawnBot(0, {0, 0, 0});
    rig.Frames(2);  // the knives set themselves up on their first frame
    LoseKnives(bot, 2);
    const Engine::ObjectHandle knife = bot.GetKnivesList().front().Object;
    const Engine::ObjectHandle body = bot.gameObject().Handle();
    bot.DeathRagdoll(false);
    ASSERT_NE(knife.Get(), nullptr);
    EXPECT_EQ(knife.Get()->Transform().Parent(), nullptr);
    rig.Seconds(1.5);
    EXPECT_NE(knife.Get(), nullptr);
    EXPECT_EQ(knife.Get()->Tag(), "WeaponUneq");
    EXPECT_NE(body.Get(), nullptr);
    rig.Seconds(2.0);
    EXPECT_EQ(body.Get(), nullptr);
    EXPECT_NE(knife.Get(), nullptr);
}

TEST(PlayerEnemyTest, ADeadBotLiesDownAndFadesWholeNameAndMarkIncluded) {
    BotRig rig;
    PlayerEnemy& bot = rig.SpawnBot(1, {0, 0, 0});
    rig.Frames(2);
    LoseKnives(bot, 2);
    const Engine::ObjectHandle body = bot.gameObject().Handle();
    const Engine::Transform& head = *bot.transform().Find("Body/Hips/Spine/Chest/Neck/Head");
    bot.DeathRagdoll(false);
    rig.Frames(1);
    // The ring's knives have fallen away; what is left is the body.
    const TestSupport::DrawnParts alive = TestSupport::DrawnPartsOf(rig.World(), body);
    rig.Seconds(2.0);
    EXPECT_LT(head.Position().y, 0.4F) << "the body lies down, it does not sit up";
    rig.Seconds(0.5);
    const TestSupport::DrawnParts mid = TestSupport::DrawnPartsOf(rig.World(), body);
    EXPECT_EQ(mid.Count(), alive.Count()) << "every part is still drawn";
    const auto [low, high] = mid.ShareOf(alive);
    EXPECT_GT(low, 0.1F) << "half way through, with the fade's easing";
    EXPECT_LT(low, 0.9F);
    EXPECT_LT(high - low, 0.02F) << "every part fades together";
    rig.Seconds(0.6);
    EXPECT_EQ(TestSupport::DrawnPartsOf(rig.World(), body).Count(), 0);
    EXPECT_EQ(body.Get(), nullptr);
}

// Four bots, four shapes: each wears its own mark at its feet and before its name, in its
// colour, so that a bot's colour is never the only way to tell it.
TEST(PlayerEnemyTest, EachBotWearsItsOwnMarkInItsColour) {
    BotRig rig;
    std::set<std::vector<std::pair<float, float>>> outlines;
    for (int i = 0; i < Opponents::RivalMarks::kCount; ++i) {
        SCOPED_TRACE(i);
        const Engine::Color colour{0.1F * static_cast<float>(i), 0.2F, 0.6F, 1};
        PlayerEnemy& bot = rig.SpawnBot(i, {static_cast<float>(i) * 3.0F, 0, 0}, "BOT", colour);
        const Opponents::RivalMark mark = Opponents::RivalMarks::Of(i);
        std::vector<std::string> shown;
        for (Engine::Transform* m : bot.transform().Find("TriggerSign/Marks")->Children()) {
            if (m->Owner().ActiveInHierarchy()) shown.push_back(m->Owner().Name());
        }
        ASSERT_EQ(shown, std::vector<std::string>{Opponents::RivalMarks::Name(mark)});
        auto* r =
            bot.transform().Find("TriggerSign/Marks")->Find(shown[0])->Owner().GetComponent<Engine::MeshRenderer>();
        EXPECT_FLOAT_EQ(r->Materials()[1]->GetColor().r, colour.r) << "the mark takes the bot's colour";
        std::vector<std::pair<float, float>> outline;
        for (const Engine::Vector2 p : Opponents::RivalMarks::Outline(mark)) outline.emplace_back(p.x, p.y);
        EXPECT_GE(outline.size(), 3U);
        outlines.insert(outline);
        const auto* plate = bot.transform().Find("NameSign")->Owner().GetComponent<Engine::TextLabel>();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->MarkOutline(), Opponents::RivalMarks::Outline(mark)) << "the name plate shows the same shape";
        EXPECT_EQ(plate->MarkColor(), colour);
        EXPECT_EQ(plate->GetColor(), colour);
    }
    EXPECT_EQ(outlines.size(), 4U) << "four different shapes";
    EXPECT_EQ(Opponents::RivalMarks::Of(5), Opponents::RivalMarks::Of(1)) << "further bots go round again";
    EXPECT_EQ(Opponents::RivalMarks::Of(-2), Opponents::RivalMark::Circle);
}

TEST(PlayerEnemyTest, PickingUpAKnifeAddsNoScore) {
    BotRig rig;
    PlayerEnemy& bot = rig.SpawnBot(0, {0, 0, 0});
    GrowTo(bot, 8);
    EXPECT_EQ(bot.KnivesHeld(), 8);
    EXPECT_EQ(rig.Score().Score()->Value(), 0);
    EXPECT_EQ(rig.reports.back().Knives, 8);
}

TEST(PlayerEnemyTest, SpeedUpsEndThreeSecondsAfterTheFirst) {
    BotRig rig;
    PlayerEnemy& bot = rig.SpawnBot(0, {0, 0, 0});
    rig.Frames(2);
    Engine::ObjectHandle first = rig.PowerUp("SpeedUp", {0, 0, 0}).Handle();
    rig.Frames(3);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_FLOAT_EQ(TreeFloat(bot, "CurrentSpeed"), 2.5F);
    rig.Seconds(2.0);
    rig.PowerUp("SpeedUp", {0, 0, 0});
    rig.Frames(3);
    EXPECT_FLOAT_EQ(TreeFloat(bot, "CurrentSpeed"), 2.5F);
    rig.Seconds(0.95);
    EXPECT_FLOAT_EQ(TreeFloat(bot, "CurrentSpeed"), 1.6F);
}

TEST(PlayerEnemyTest, ShieldGuardsTheRingForTwoSeconds) {
    BotRig rig;
    PlayerEnemy& bot = rig.SpawnBot(0, {0, 0, 0});
    rig.Frames(2);
    rig.PowerUp("Shield", {0, 0, 0});
    rig.Frames(3);
    ASSERT_TRUE(bot.GodModeOn());
    const int reportsBefore = static_cast<int>(rig.reports.size());
    bot.RemoveKnife(*bot.GetKnivesList().front().Object.Get());
    EXPECT_EQ(bot.KnivesHeld(), 5);
    EXPECT_EQ(static_cast<int>(rig.reports.size()), reportsBefore);
    EXPECT_TRUE(bot.GetKnivesList().front().Object.Get()->GetComponent<Player::WeaponTrigger>()->God());
    rig.Seconds(2.0);
    EXPECT_FALSE(bot.GodModeOn());
    bot.RemoveKnife(*bot.GetKnivesList().front().Object.Get());
    EXPECT_EQ(bot.KnivesHeld(), 4);
}

TEST(PlayerEnemyTest, AttackPlayerTurnsOnAfterSixtySecondsOfGameTime) {
    BotRig rig;
    PlayerEnemy& bot = rig.SpawnBot(0, {0, 0, 0});
    rig.Seconds(30.0);
    // Frozen game time does not count.
    rig.runtime.Time().SetTimeScale(0.0F);
    rig.Seconds(40.0);
    EXPECT_FALSE(TreeBool(bot, "AttackPlayer"));
    rig.runtime.Time().SetTimeScale(1.0F);
    rig.Seconds(29.5);
    EXPECT_FALSE(TreeBool(bot, "AttackPlayer"));
    rig.Seconds(1.0);
    EXPECT_TRUE(TreeBool(bot, "AttackPlayer"));
}

TEST(BotJudgementTest, RivalStanceByKnivesAndTemperament) {
    using Opponents::RivalStance;
    struct Case {
        int mine, theirs, id;
        bool isPlayer, attackPlayer, safe;
        int leader;
        float playerPercent;
        RivalStance expected;
    };
    // AttackMargin 2, FleeMargin 2, PlayerHuntPercent 30 for every case.
    const Case cases[] = {
        {8, 5, 1, false, false, false, -1, 0, RivalStance::Chase},     // well ahead
        {6, 5, 1, false, false, false, -1, 0, RivalStance::Ignore},    // too close to call
        {5, 8, 1, false, false, false, -1, 0, RivalStance::Avoid},     // well behind
        {5, 6, 1, false, false, false, 1, 0, RivalStance::Avoid},      // the leader, a little ahead
        {5, 6, 1, false, false, false, 2, 0, RivalStance::Ignore},     // a non-leader a little ahead
        {5, 3, 1, false, false, false, -1, 0, RivalStance::Chase},     // killable at a touch
        {6, 4, 1, false, false, true, -1, 0, RivalStance::Ignore},     // playing safe needs a bigger lead
        {5, 5, 1, false, false, true, -1, 0, RivalStance::Avoid},      // playing safe runs from equals
        {9, 4, 100, true, false, false, -1, 90, RivalStance::Ignore},  // the player, before the minute
        {9, 4, 100, true, true, false, -1, 90, RivalStance::Chase},
        {9, 4, 100, true, true, false, -1, 10, RivalStance::Ignore},  // too little time or lead left
        {4, 9, 100, true, false, false, -1, 0, RivalStance::Avoid},   // a strong player is avoided anyway
    };
    for (const Case& c : cases) {
        Opponents::BotSighting me;
        me.MyKnives = c.mine;
        me.Safe = c.safe;
        me.AttackPlayer = c.attackPlayer;
        me.LeaderId = c.leader;
        me.PlayerKnivesPercent = c.playerPercent;
        me.PlayerHuntPercent = 30.0F;
        EXPECT_EQ(Opponents::JudgeRival(me, c.id, c.theirs, c.isPlayer), c.expected)
            << c.mine << " vs " << c.theirs << " (id " << c.id << ")";
    }
}

TEST(BotTreeTest, IdleUntilTheMatchBeginsThenCollectsALyingKnife) {
    BotRig rig;
    PlayerEnemy& bot = rig.SpawnBot(0, {0, 0, 0});
    Engine::InstantiateOptions at;
    at.position = Engine::Vector3{4, 0.3F, 1};
    Engine::GameObject& knife = rig.runtime.Templates().Instantiate("Knife05", at);
    knife.GetComponent<Player::WeaponTrigger>()->SetSpawnDown();
    rig.Seconds(4.5);
    EXPECT_EQ(bot.KnivesHeld(), 5);
    EXPECT_LT(bot.transform().Position().Magnitude(), 0.2F);
    rig.Bus().Fire(Signals::OnPlayerInitiatedSignal{});
    rig.Seconds(6.0);
    EXPECT_EQ(bot.KnivesHeld(), 6);
}

TEST(BotTreeTest, TheTreeDeclaresEveryGameNodeItUsesForTheEditor) {
    BotRig rig;
    // Loading checks each model entry against the registered action's ports.
    auto tree = rig.runtime.GetWorld().GetSystem<Engine::BehaviourTreeLibrary>().Load("PlayerEnemy.xml");
    EXPECT_TRUE(tree->UndeclaredNodes().empty()) << tree->UndeclaredNodes().front();
}

TEST(BotTreeTest, WeakBotRunsFromAStrongRival) {
    BotRig rig;
    PlayerEnemy& weak = rig.SpawnBot(0, {0, 0, 0});
    PlayerEnemy& strong = rig.SpawnBot(2, {3, 0, 0});
    GrowTo(strong, 12);
    // The strong one stands still: its tree never starts without the match.
    strong.Tree()->SetEnabled(false);
    rig.Bus().Fire(Signals::OnPlayerInitiatedSignal{});
    const float before = (weak.transform().Position() - strong.transform().Position()).Magnitude();
    rig.Seconds(3.0);
    const float after = (weak.transform().Position() - strong.transform().Position()).Magnitude();
    EXPECT_GT(after, before + 2.0F);
}

}  // namespace
