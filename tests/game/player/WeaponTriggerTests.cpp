#include "PlayerFixture.h"
#include "platform/base/Random.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/templates/ObjectPool.h"
#include "player/WeaponConfig.h"

namespace {

using namespace PlayerTesting;

struct NoHooks : Player::IKnifeRingOwner {
    [[nodiscard]] bool RingEnemyEquipped() const override { return true; }
    void OnRingKnifeAdding() override {}
    void OnRingKnifeRemoving() override {}
    [[nodiscard]] bool RingGuarded() const override { return false; }
    void OnRingChanged(int /*knives*/) override {}
    void OnRingKnifeLost(int /*knives*/) override {}
    [[nodiscard]] bool RingPinsContainer() const override { return false; }
};

// A character that records what the knives do to it.
class Victim : public Engine::Component, public Player::IRingCharacter, public Player::IRingPrey {
public:
    void RemoveKnife(Engine::GameObject& /*knife*/) override {}
    void AddEnemyKnife(Engine::GameObject& /*enemyKnife*/) override {}
    void DeathRagdoll(bool playerKilled) override { kills.push_back(playerKilled); }
    void DeathRagdoll() override { kills.push_back(true); }
    Engine::GameObject* WeaponObject() override { return weapon.Get(); }
    [[nodiscard]] const Player::KnifeRing& Ring() const override { return ring; }
    [[nodiscard]] bool Alive() const override { return true; }
    [[nodiscard]] bool GodModeOn() const override { return false; }
    [[nodiscard]] float SpeedFactor() const override { return 1; }
    std::vector<bool> kills;
    Engine::ObjectHandle weapon;
    NoHooks hooks;
    Player::KnifeRing ring{hooks};
};

struct HitCase {
    const char* name;
    bool rivalKnife;
    const char* victimTag;
    int deaths;
    bool playerKilled;
    int ringAfter;  // of the knife's owner
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class KnifeHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(KnifeHitTest, ActsOnTheTouchedCharacterByTheTable) {
    const HitCase& c = GetParam();
    PlayerRig rig;
    auto& player = rig.SpawnPlayer({-20, 0, 0});
    auto& rival = rig.SpawnRival({20, 0, 0});
    rig.Frames(2);
    Engine::GameObject& body = rig.World().CreateObject("Victim");
    body.SetTag(c.victimTag);
    auto& victim = body.AddComponent<Victim>();
    Engine::GameObject& weapon = rig.World().CreateObject("HeldKnife");
    victim.weapon = weapon.Handle();
    auto& capsule = body.AddComponent<Engine::CapsuleCollider>();
    Player::WeaponTrigger& knife =
        PlayerRig::Trigger(c.rivalKnife ? rival.Ring().GetKnivesList()[0] : player.GetKnivesList()[0]);
    knife.OnCharacterHit(capsule);
    EXPECT_EQ(static_cast<int>(victim.kills.size()), c.deaths);
    if (c.deaths > 0) {
        EXPECT_EQ(victim.kills[0], c.playerKilled);
    }
    rig.Frames(1);
    const auto& ring = c.rivalKnife ? rival.Ring().GetKnivesList() : player.GetKnivesList();
    EXPECT_EQ(static_cast<int>(ring.size()), c.ringAfter) << "the striking knife stays; a killed enemy's weapon joins";
    EXPECT_EQ(knife.Parent() != nullptr, true);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnifeHitTest,
                         ::testing::Values(HitCase{"PlayerKnifeOnBot", false, "EnemyPlayer", 1, true, 5},
                                           HitCase{"PlayerKnifeOnEnemy", false, "EnemyBot", 1, true, 6},
                                           HitCase{"PlayerKnifeOnPlayer", false, "Player", 0, false, 5},
                                           HitCase{"BotKnifeOnPlayer", true, "Player", 1, false, 5},
                                           HitCase{"BotKnifeOnBot", true, "EnemyPlayer", 1, false, 5},
                                           HitCase{"BotKnifeOnEnemy", true, "EnemyBot", 1, true, 6}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(WeaponTriggerTest, AHitIsAbsorbedByMoreThanThreeKnives) {
    for (const auto& [knives, dies] : std::vector<std::pair<int, bool>>{{5, false}, {4, false}, {3, true}, {1, true}}) {
        PlayerRig rig;
        auto& player = rig.SpawnPlayer();
        auto& rival = rig.SpawnRival({20, 0, 0});
        rig.Frames(1);
        while (static_cast<int>(player.GetKnivesList().size()) > knives) {
            player.RemoveKnife(*player.GetKnivesList().back().Object.Get());
        }
        while (static_cast<int>(rival.Ring().GetKnivesList().size()) > knives) {
            rival.RemoveKnife(*rival.MutableRing().GetKnivesList().back().Object.Get());
        }
        player.DeathRagdoll();
        rival.DeathRagdoll(true);
        EXPECT_EQ(player.Alive(), !dies) << knives << " knives";
        EXPECT_EQ(rival.Alive(), !dies) << knives << " knives";
    }
}

TEST(WeaponTriggerTest, AClashCostsEachRingOneKnifeAndBothFall) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer({0, 0, 0});
    auto& rival = rig.SpawnRival({0.75F, 0, 0});
    rig.Frames(1);
    int frames = 0;
    while (player.GetKnivesList().size() == 5 && rival.Ring().GetKnivesList().size() == 5 && frames < 120) {
        rig.Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 120) << "the rings met";
    EXPECT_EQ(player.GetKnivesList().size(), 4U);
    EXPECT_EQ(rival.Ring().GetKnivesList().size(), 4U);
    EXPECT_EQ(player.Ring().KnivesCount(), 4) << "the second report of the contact changed nothing";
    EXPECT_EQ(rival.Ring().KnivesCount(), 4);
    EXPECT_EQ(rig.World().FindGameObjectsWithTag("NonWeapon").size(), 4U) << "two knives, root and blade each";
    ASSERT_EQ(rig.lost.size(), 1U);
    EXPECT_EQ(rig.lost[0], 4);
}

TEST(WeaponTriggerTest, KnivesOfOneRingNeverActOnEachOther) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    rig.Frames(1);
    for (int i = 0; i < 20; ++i) player.AddKnife({0, 0.6F, 0});
    rig.Frames(120);
    EXPECT_EQ(player.GetKnivesList().size(), 25U);
    EXPECT_TRUE(rig.lost.empty());
}

TEST(WeaponTriggerTest, AnObstacleAlwaysTakesThePlayersKnifeAndABotsOneTimeInFive) {
    PlayerRig rig;
    Engine::Random::Seed(1234);
    auto& player = rig.SpawnPlayer({-20, 0, 0});
    auto& rival = rig.SpawnRival({20, 0, 0});
    rig.Frames(1);
    PlayerRig::Trigger(player.GetKnivesList()[0]).OnObstacle();
    EXPECT_EQ(player.GetKnivesList().size(), 4U);
    int lostByBot = 0;
    constexpr int kTrials = 1000;
    for (int i = 0; i < kTrials; ++i) {
        auto& ring = rival.MutableRing();
        const std::size_t before = ring.GetKnivesList().size();
        PlayerRig::Trigger(ring.GetKnivesList().back()).OnObstacle();
        if (ring.GetKnivesList().size() < before) {
            ++lostByBot;
            ring.AddKnife({20, 0.6F, 0});
        }
    }
    EXPECT_NEAR(lostByBot, kTrials / 5, 45) << "one in five over many seeded draws";
}

TEST(WeaponTriggerTest, TheShieldGuardsTheRingButNotTheRivalKnife) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    rig.Frames(1);
    rig.runtime.Templates().Instantiate("SandboxShield", {.position = Engine::Vector3{0, 0.3F, 0.1F}});
    rig.Frames(10);
    ASSERT_TRUE(player.GodModeOn());
    Player::WeaponTrigger& mine = PlayerRig::Trigger(player.GetKnivesList()[0]);
    EXPECT_TRUE(mine.God());
    player.RemoveKnife(*player.GetKnivesList()[0].Object.Get());
    mine.SetFallDown();
    EXPECT_EQ(player.GetKnivesList().size(), 5U);
    EXPECT_NE(mine.Parent(), nullptr) << "a guarded knife is not knocked off";
    EXPECT_EQ(rig.sounds.back(), Core::SfxType::KnifeCol) << "the sound plays all the same";
    rig.Frames(120);
    EXPECT_FALSE(player.GodModeOn()) << "the shield lasts 2 s";
    EXPECT_FALSE(mine.God());
}

TEST(WeaponTriggerTest, KnockedOffAndRainKnivesBecomePickableAfterTheirDelays) {
    for (const auto& [rain, seconds] : std::vector<std::pair<bool, double>>{{false, 1.0}, {true, 4.0}}) {
        PlayerRig rig;
        auto& player = rig.SpawnPlayer({-20, 0, 0});
        // The player must not pick the knife up the moment it becomes pickable.
        player.transform().Find("KnifePickup")->Owner().SetActive(false);
        rig.Frames(2);  // the knives' own set-up runs on their first frame
        Engine::GameObject* knife = nullptr;
        if (rain) {
            knife = &rig.runtime.Templates().Instantiate("Knife05", {.position = Engine::Vector3{5, 3, 5}});
            knife->GetComponent<Player::WeaponTrigger>()->SetSpawnDown();
        } else {
            knife = player.GetKnivesList()[0].Object.Get();
            player.RemoveKnife(*knife);
            knife->GetComponent<Player::WeaponTrigger>()->SetFallDown();
        }
        EXPECT_EQ(knife->Tag(), "NonWeapon");
        EXPECT_EQ(knife->Parent(), nullptr);
        EXPECT_FALSE(knife->GetComponent<Engine::Rigidbody>()->IsKinematic());
        rig.Frames(static_cast<int>(seconds * 60) - 3);
        EXPECT_EQ(knife->Tag(), "NonWeapon") << "not yet pickable after " << seconds << " s";
        rig.Frames(5);
        EXPECT_EQ(knife->Tag(), "WeaponUneq");
        EXPECT_EQ(knife->Layer(), 15);
        EXPECT_EQ(knife->Transform().Find("Blade")->Owner().Tag(), "WeaponUneq");
    }
}

TEST(WeaponTriggerTest, AFallenKnifeInTheRiverIsDroppedAgainAboveABank) {
    PlayerRig rig;
    Engine::GameObject& river = rig.Box("River", {40, -0.2F, 0}, {6, 1, 10}, true);
    river.SetTag("RiverBlock");
    auto& player = rig.SpawnPlayer({40, 1.5F, 0});
    rig.Frames(2);
    Engine::GameObject* knife = player.GetKnivesList()[0].Object.Get();
    player.RemoveKnife(*knife);
    knife->GetComponent<Player::WeaponTrigger>()->SetFallDown();
    knife->GetComponent<Engine::Rigidbody>()->SetVelocity({0, 0, 0});
    bool moved = false;
    for (int i = 0; i < 180 && !moved; ++i) {
        rig.Frames(1);
        moved = knife->Transform().Position().y > 10.0F;
    }
    ASSERT_TRUE(moved);
    const Engine::Vector3 p = knife->Transform().Position();
    EXPECT_TRUE((p.x >= -6.0F && p.x <= -1.0F) || (p.x >= 6.5F && p.x <= 12.0F)) << p.x;
    EXPECT_GE(p.z, -13.0F);
    EXPECT_LE(p.z, 30.0F);
}

}  // namespace

namespace {

TEST(WeaponTriggerTest, AKnockOffBeforeTheKnifesSetUpLeavesItInPlace) {
    PlayerTesting::PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    rig.Frames(1);
    Engine::GameObject* knife = player.GetKnivesList()[0].Object.Get();
    knife->GetComponent<Player::WeaponTrigger>()->SetFallDown();
    EXPECT_NE(knife->Parent(), nullptr);
    EXPECT_EQ(knife->Transform().Find("Blade")->Owner().Tag(), "Weapon");
}

}  // namespace

namespace {

// What a ring knife shows of itself: the states' table and its ties to the ring.
std::string RingStateOf(const Engine::GameObject& knife) {
    const auto& t = *knife.GetComponent<Player::WeaponTrigger>();
    const auto& blade = knife.Transform().Find("Blade")->Owner();
    const auto& body = *knife.GetComponent<Engine::Rigidbody>();
    const auto& box = *blade.GetComponent<Engine::BoxCollider>();
    std::string s = knife.Name() + " " + knife.Tag() + "/" + blade.Tag() + " layers " + std::to_string(knife.Layer()) +
                    "/" + std::to_string(blade.Layer());
    s += body.IsKinematic() ? " kinematic" : " dynamic";
    s += body.UseGravity() ? " gravity" : " floating";
    s += box.IsTrigger() ? " trigger" : " solid";
    s += box.Enabled() && t.Enabled() ? " enabled" : " disabled";
    s += t.Parent() != nullptr ? " held by " + t.Parent()->Name() : " loose";
    s += t.God() ? " guarded" : "";
    s += t.EnemyEquipped() ? " bot's" : " player's";
    return s;
}

}  // namespace

// A knife knocked off and lying, then taken from the pool for the next ring, is the ring
// knife a new one would be, and nothing of its fall (the pickable timer) follows it.
TEST(WeaponTriggerTest, AKnifeBackFromThePoolJoinsTheRingAsANewOne) {
    PlayerRig rig;
    for (const std::string& knife : rig.runtime.AppScope().Resolve<Player::WeaponConfig>().Weapons) {
        rig.runtime.Templates().Pool(knife, 5);
    }
    auto& player = rig.SpawnPlayer({-20, 0, 0});
    player.transform().Find("KnifePickup")->Owner().SetActive(false);
    rig.Frames(2);
    Engine::GameObject* fallen = player.GetKnivesList()[0].Object.Get();
    player.RemoveKnife(*fallen);
    fallen->GetComponent<Player::WeaponTrigger>()->SetFallDown();
    rig.Frames(30);
    rig.World().Destroy(*fallen);
    rig.Frames(1);
    ASSERT_EQ(rig.runtime.Templates().PoolOf("Knife00")->ParkedCount(), 1U);

    player.AddKnife(player.transform().Position());
    Engine::GameObject* back = player.GetKnivesList().back().Object.Get();
    ASSERT_EQ(back, fallen) << "the ring took the parked knife";
    rig.Frames(2);
    const std::string mate = RingStateOf(*player.GetKnivesList()[0].Object.Get());
    EXPECT_EQ(RingStateOf(*back), mate);
    EXPECT_EQ(mate,
              "Knife00 Untagged/Weapon layers 0/0 kinematic floating trigger enabled held by PlayerCharacter player's");
    rig.Frames(90);
    EXPECT_EQ(RingStateOf(*back), mate) << "the timer of its fall ended with its first life";
}

// Every knife template has the same tree, so one pool serves them all: a knife parked as one
// skin comes back as another with that skin's mesh, materials and collider.
TEST(WeaponTriggerTest, APooledKnifeTakesTheLookOfTheSkinItIsTakenAs) {
    PlayerRig rig;
    Engine::TemplateLibrary& lib = rig.runtime.Templates();
    auto lookOf = [](Engine::GameObject& knife) {
        const Engine::GameObject& blade = knife.Transform().Find("Blade")->Owner();
        const Engine::GameObject& mesh = knife.Transform().Find("Blade/Mesh")->Owner();
        const auto* box = blade.GetComponent<Engine::BoxCollider>();
        std::vector<const void*> look{mesh.GetComponent<Engine::MeshFilter>()->SharedMesh().get()};
        for (const auto& m : mesh.GetComponent<Engine::MeshRenderer>()->SharedMaterials()) look.push_back(m.get());
        return std::make_pair(look, box->Size() + box->Center());
    };
    const auto fresh = lookOf(lib.Instantiate("Knife07"));
    for (const std::string& knife : rig.runtime.AppScope().Resolve<Player::WeaponConfig>().Weapons) lib.Pool(knife, 1);
    Engine::GameObject& steel = lib.Instantiate("Knife00");
    ASSERT_NE(lookOf(steel), fresh);
    rig.World().Destroy(steel);
    rig.Frames(1);
    Engine::GameObject& again = lib.Instantiate("Knife07");
    ASSERT_EQ(&again, &steel);
    EXPECT_EQ(again.Name(), "Knife07");
    EXPECT_EQ(lookOf(again), fresh);
}
