#include "PlayerFixture.h"
#include "match/DeathRecap.h"
#include "platform/physics/CapsuleCollider.h"

namespace {

using namespace PlayerTesting;
using Cause = Match::DeathRecap::Cause;

Match::DeathRecap Recap(Cause cause, const std::string& name, int killer, int player, int seconds) {
    Match::DeathRecap r;
    r.cause = cause;
    r.killerName = name;
    r.killerColor = Engine::Color{1.0F, 0.0F, 0.0F, 1.0F};
    r.killerKnives = killer;
    r.playerKnives = player;
    r.secondsLeft = seconds;
    return r;
}

TEST(DeathRecapTest, AHeadlineAndTheNumbersPerCause) {
    const struct {
        Match::DeathRecap recap;
        const char* headline;
        const char* details;
    } cases[] = {
        {Recap(Cause::Rival, "Timothy", 7, 2, 43), "<color=#FF0000>Timothy</color> got you",
         "7 knives to your 2, 0:43 left"},
        {Recap(Cause::Walker, "", 1, 3, 65), "A wandering enemy got you", "1 knife to your 3, 1:05 left"},
        {Recap(Cause::Clock, "Ann", 9, 4, 0), "Time ran out, <color=#FF0000>Ann</color> ahead", "9 knives to your 4"},
        {Recap(Cause::Rival, "<b>", 1, 1, 5), "<color=#FF0000>b></color> got you", "1 knife to your 1, 0:05 left"},
        {Recap(Cause::Rival, " Dark Horse ", 4, 0, 80), "<color=#FF0000>Dark Horse</color> got you",
         "4 knives to your 0, 1:20 left"},
        {Recap(Cause::Clock, "  ", 5, 5, -3), "Time ran out, <color=#FF0000>A rival</color> ahead",
         "5 knives to your 5"},
        {Recap(Cause::None, "", 0, 0, 0), "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.recap.Headline(), c.headline);
        EXPECT_EQ(c.recap.Details(), c.details);
    }
}

TEST(DeathRecapTest, TheCharacterRecordsWhoKilledItAndTheKnivesAtThatMoment) {
    PlayerRig rig;
    rig.Score().ZeroTimer(43);
    auto& player = rig.SpawnPlayer();
    auto& rival = rig.SpawnRival({20, 0, 0});
    rig.Frames(2);
    Player::WeaponTrigger& knife = PlayerRig::Trigger(rival.Ring().GetKnivesList()[0]);
    auto* body = player.gameObject().GetComponent<Engine::CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    knife.OnCharacterHit(*body);
    EXPECT_EQ(rig.Score().LastDeath().cause, Cause::None) << "five knives absorb the hit";
    while (player.GetKnivesList().size() > 2) player.RemoveKnife(*player.GetKnivesList().back().Object.Get());
    const int rivalKnives = static_cast<int>(rival.Ring().GetKnivesList().size());
    knife.OnCharacterHit(*body);
    const Match::DeathRecap& r = rig.Score().LastDeath();
    EXPECT_EQ(r.cause, Cause::Rival);
    EXPECT_EQ(r.playerKnives, 2);
    EXPECT_EQ(r.killerKnives, rivalKnives);
    EXPECT_EQ(r.secondsLeft, 43);
}

TEST(DeathRecapTest, AWalkersWeaponIsRecordedWhenItRemovesTheCharacterButARestartIsNot) {
    for (const bool walker : {true, false}) {
        PlayerRig rig;
        auto& player = rig.SpawnPlayer();
        rig.Frames(2);
        Engine::GameObject& enemy = rig.World().CreateObject("Walker");
        enemy.SetTag("EnemyBot");
        if (walker) player.StruckBy(enemy);
        rig.World().Destroy(player.gameObject());
        rig.Frames(1);
        const Match::DeathRecap& r = rig.Score().LastDeath();
        EXPECT_EQ(r.cause, walker ? Cause::Walker : Cause::None);
        if (walker) {
            EXPECT_EQ(r.killerKnives, 1);
            EXPECT_EQ(r.playerKnives, 5);
        }
    }
}

}  // namespace
