#include <gtest/gtest.h>

#include "EnemyRig.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "support/DrawnParts.h"

namespace {

using Engine::Vector3;
using OpponentTesting::EnemyRig;

const std::vector<Vector3> kSquare = {{6, 0, 0}, {6, 0, 6}, {0, 0, 6}, {0, 0, 0}};

TEST(TravelerEnemy, DressesFromTheRowOfItsKind) {
    struct Case {
        int kind;
        Opponents::EnemyAttackType weapon;
        const char* stance;
    };
    const Case cases[] = {{0, Opponents::EnemyAttackType::Katana, "TwoHanded"},
                          {1, Opponents::EnemyAttackType::Knife, "OneHanded"},
                          {2, Opponents::EnemyAttackType::Kosa, "TwoHanded"},
                          {3, Opponents::EnemyAttackType::Sword, "OneHanded"},
                          {4, Opponents::EnemyAttackType::Tomohawk, "OneHanded"}};
    EnemyRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto& e = rig.MakeEnemy(c.kind, {0, 0, 0}, kSquare);
        EXPECT_EQ(e.WeaponType(), c.weapon);
        EXPECT_EQ(e.WeaponAnimation(), c.stance);
        EXPECT_TRUE(e.Animator()->GetBool(c.stance));
        ASSERT_NE(e.WeaponObject(), nullptr);
        ASSERT_NE(e.Weapon(), nullptr);
        EXPECT_FALSE(e.Weapon()->Enabled()) << "a path-walking enemy never strikes";
        EXPECT_FALSE(e.TransparentMat().empty()) << "the fade-out needs hat or moustache materials";
        EXPECT_EQ(e.gameObject().Parent(), rig.enemies);
        EXPECT_TRUE(e.gameObject().CompareTag("EnemyBot"));
        EXPECT_TRUE(e.Agent()->Enabled()) << "switched on by Spawn";
    }
}

TEST(TravelerEnemy, ParametersStopAtTheFirstBadElement) {
    struct Case {
        Opponents::EnemyParams params;
        int id;
        float speed;
        bool ranged;
        float radius;
    };
    const Case cases[] = {
        {{2, 1.5F, true, 10.0F}, 2, 1.5F, true, 10.0F},
        {{3, std::string("Bob"), Engine::Color::White()}, 3, 1.0F, false, 5.0F},  // a bot's parameters
        {{4, 2.0F, 7}, 4, 2.0F, false, 5.0F},
        {{}, 0, 1.0F, false, 5.0F},
    };
    EnemyRig rig;
    for (const Case& c : cases) {
        Engine::GameObject& o =
            rig.runtime.Templates().Instantiate("TravelerEnemy", {.injector = &rig.runtime.AppScope()});
        auto& e = *o.GetComponent<Opponents::TravelerEnemy>();
        e.Initialize(c.params, {});
        EXPECT_EQ(e.EnemyId(), c.id);
        EXPECT_FLOAT_EQ(e.Agent()->Speed(), c.speed);
        EXPECT_EQ(e.IsLookRanged(), c.ranged);
        EXPECT_FLOAT_EQ(e.TriggerRadius(), c.radius);
        EXPECT_EQ(e.GetParameters().size(), c.params.size());
    }
}

TEST(TravelerEnemy, IdleUntilTheMatchBeginsThenWalksToItsFirstCorner) {
    EnemyRig rig;
    ASSERT_TRUE(rig.walkable);
    rig.SpawnPlayer({-10, 0, -10});
    auto& e = rig.MakeEnemy(0, {0, 0, 0}, kSquare);
    rig.Frames(120);
    EXPECT_FALSE(e.AgentActive());
    EXPECT_LT(Vector3::Distance(e.transform().Position(), {0, 0, 0}), 0.2F);
    rig.BeginMatch();
    rig.Frames(120);
    EXPECT_TRUE(e.AgentActive());
    EXPECT_EQ(e.CurrentWayPoint(), 0);
    EXPECT_GT(e.transform().Position().x, 1.0F) << "heads for (6, 0, 0) at 1 m/s";
}

TEST(TravelerEnemy, SwitchesCornerWithinTwoMetresAndWrapsAround) {
    struct Case {
        int from;
        Vector3 at;
        int expected;
    };
    const Case cases[] = {
        {0, {6, 0, 2.1F}, 0},     // 2.1 m short: keeps the corner
        {0, {6, 0, 1.9F}, 1},     // inside 2 m: next corner on that frame
        {3, {0.5F, 0, 0.5F}, 0},  // after the fourth corner, the first again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EnemyRig rig;
        rig.SpawnPlayer({-10, 0, -10});
        // The corner list starts at the case's corner so that it is the one being approached.
        std::vector<Vector3> path = kSquare;
        std::rotate(path.begin(), path.begin() + c.from, path.end());
        auto& e = rig.MakeEnemy(0, c.at, path);
        rig.BeginMatch();
        rig.Frames(1);
        const int expected = (c.expected - c.from + 4) % 4 == 0 ? 0 : 1;
        EXPECT_EQ(e.CurrentWayPoint(), expected);
        EXPECT_EQ(e.Agent()->Destination().x, path[static_cast<std::size_t>(expected)].x);
    }
}

TEST(TravelerEnemy, StopsWithoutAPlayerAndNeverHarmsOne) {
    EnemyRig rig;
    auto& e = rig.MakeEnemy(1, {0, 0, 0}, kSquare);
    rig.BeginMatch();
    rig.Frames(60);
    EXPECT_LT(Vector3::Distance(e.transform().Position(), {0, 0, 0}), 0.2F) << "no player yet";

    auto& player = rig.SpawnPlayer({3, 0, 0.8F});
    player.MutableRing().DropAll();
    rig.Frames(600);  // passes the player within a metre
    EXPECT_TRUE(player.Alive());
    EXPECT_EQ(rig.gameOvers, 0);
    EXPECT_GT(Vector3::Distance(e.transform().Position(), {0, 0, 0}), 1.0F)
        << e.Alive() << e.AgentActive() << (Opponents::EnemyConfig::Player.Get() != nullptr);
}

TEST(TravelerEnemy, RingKnifeKillsItAndItsWeaponJoinsTheRing) {
    EnemyRig rig;
    auto& player = rig.SpawnPlayer({0, 0, 0});
    rig.Frames(2);
    const int before = player.Ring().KnivesCount();
    auto& e = rig.MakeEnemy(3, {0.3F, 0, 0}, {});
    Engine::ObjectHandle body = e.gameObject().Handle();
    rig.BeginMatch();
    rig.Frames(10);
    ASSERT_FALSE(e.Alive());
    EXPECT_EQ(player.Ring().KnivesCount(), before + 1);
    EXPECT_FALSE(e.gameObject().GetComponent<Engine::CapsuleCollider>()->Enabled());
    EXPECT_FALSE(e.Agent()->Enabled());
    EXPECT_EQ(e.WeaponObject(), nullptr) << "a second knife takes nothing";
    rig.Frames(100);  // about 2 s after the hit: still fading in
    EXPECT_NE(body.Get(), nullptr);
    rig.Frames(90);  // 3 s after the hit
    EXPECT_EQ(body.Get(), nullptr);
}

// Killed where it stands, with its weapon still in hand: the body lies down, and two
// seconds later body, hat, moustache and weapon fade as one until nothing of it is drawn.
TEST(TravelerEnemy, ADeadBodyFallsAndFadesWholeUntilNothingOfItIsDrawn) {
    EnemyRig rig;
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        auto& e = rig.MakeEnemy(kind, {static_cast<float>(kind) * 3.0F, 0, 5}, {});
        rig.Frames(30);
        const Engine::ObjectHandle body = e.gameObject().Handle();
        ASSERT_NE(e.WeaponObject(), nullptr);
        const Engine::Transform& head = *e.transform().Find("Body/Hips/Spine/Chest/Neck/Head");
        const TestSupport::DrawnParts alive = TestSupport::DrawnPartsOf(rig.World(), body);
        e.DeathRagdoll();
        rig.Frames(120);
        EXPECT_LT(head.Position().y, 0.4F) << "the body lies down, it does not sit up";
        rig.Frames(30);  // half way through the fade
        const TestSupport::DrawnParts mid = TestSupport::DrawnPartsOf(rig.World(), body);
        EXPECT_EQ(mid.Count(), alive.Count()) << "every part is still drawn";
        const auto [low, high] = mid.ShareOf(alive);
        EXPECT_GT(low, 0.1F) << "half way through, with the fade's easing";
        EXPECT_LT(low, 0.9F);
        EXPECT_LT(high - low, 0.02F) << "every part fades together";
        rig.Frames(35);
        EXPECT_EQ(TestSupport::DrawnPartsOf(rig.World(), body).Count(), 0);
        EXPECT_EQ(body.Get(), nullptr);
    }
}

}  // namespace
