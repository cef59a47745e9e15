#include <cmath>

#include "PlayerFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "player/WeaponConfig.h"
#include "support/AllocationCounter.h"

namespace {

using namespace PlayerTesting;
using Player::KnifeRing;

float Horizontal(Engine::Vector3 a, Engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(KnifeRingTest, AFreshCharacterCarriesFiveKnivesSpacedAroundItPointingAtItsAxis) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer({2, 0, -3});
    rig.Frames(1);
    const auto& ring = player.GetKnivesList();
    ASSERT_EQ(ring.size(), 5U);
    const Engine::Vector3 center = player.transform().Position();
    for (std::size_t i = 0; i < ring.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(ring[i].Angle, 72.0F * static_cast<float>(i));
        const Engine::Transform& k = ring[i].Object.Get()->Transform();
        EXPECT_NEAR(k.Position().y, 0.6F, 1e-4F);
        EXPECT_NEAR(Horizontal(k.Position(), center), 0.3F, 0.01F);
        const Engine::Vector3 toAxis =
            (Engine::Vector3{center.x, k.Position().y, center.z} - k.Position()).Normalized();
        EXPECT_GT(Engine::Vector3::Dot(k.Forward(), toAxis), 0.9999F) << "points horizontally at the owner's axis";
    }
    EXPECT_FLOAT_EQ(player.Ring().KnivesDistance(), 0.3F);
}

// The steel of a knife's blade (its mesh's first slot): its points nearest to and farthest
// from the owner, along the knife's forward axis.
struct BladeEnds {
    Engine::Vector3 inner, outer;
};

BladeEnds BladeOf(const Engine::GameObject& knife) {
    const Engine::Transform& node = *knife.Transform().Find("Blade/Mesh");
    const Engine::Mesh& mesh = *node.Owner().GetComponent<Engine::MeshFilter>()->SharedMesh();
    const Engine::SubMesh& steel = mesh.SubMeshes().front();
    const Engine::Vector3 origin = knife.Transform().Position();
    const Engine::Vector3 forward = knife.Transform().Forward();
    BladeEnds ends{origin, origin};
    float nearest = -1e9F, farthest = 1e9F;
    for (std::uint32_t i = steel.firstIndex; i < steel.firstIndex + steel.indexCount; ++i) {
        const Engine::Vector3 p = node.TransformPoint(mesh.Vertices()[mesh.Indices()[i]].position);
        const float along = Engine::Vector3::Dot(p - origin, forward);
        if (along > nearest) nearest = along, ends.inner = p;
        if (along < farthest) farthest = along, ends.outer = p;
    }
    return ends;
}

TEST(KnifeRingTest, EveryKnifeHasItsGripAtThePivotAndItsBladeBehindIt) {
    PlayerRig rig;
    const auto& weapons = rig.runtime.AppScope().Resolve<Player::WeaponConfig>().Weapons;
    ASSERT_FALSE(weapons.empty());
    for (const std::string& name : weapons) {
        SCOPED_TRACE(name);
        Engine::GameObject& knife = rig.runtime.Templates().Instantiate(name, {});
        const BladeEnds ends = BladeOf(knife);
        EXPECT_LT(ends.inner.z, -0.2F) << "the grip, not the blade, lies along the forward axis from the pivot";
        EXPECT_LT(ends.outer.z, -0.6F) << "the blade reaches well away from the pivot";
        const auto* box = knife.Transform().Find("Blade")->Owner().GetComponent<Engine::BoxCollider>();
        EXPECT_GT(box->Center().z + 0.5F * box->Size().z, 0.0F) << "the collider holds the pivot, where the weight is";
        EXPECT_LT(box->Center().z - 0.5F * box->Size().z, ends.outer.z + 0.05F) << "and the whole blade";
    }
}

// A knife's weight sits at its pivot: with the pivot inside its collider a dropped knife
// comes to rest lying flat, not standing on end.
TEST(KnifeRingTest, ADroppedKnifeComesToRestLyingFlat) {
    PlayerRig rig;
    for (int drop = 0; drop < 6; ++drop) {
        Engine::GameObject& knife =
            rig.runtime.Templates().Instantiate("Knife00", {.position = Engine::Vector3{drop * 2.0F - 5.0F, 3, 4}});
        knife.GetComponent<Player::WeaponTrigger>()->SetSpawnDown();
    }
    rig.Frames(300);
    int lying = 0;
    for (Engine::GameObject* k : rig.World().FindGameObjectsWithTag("WeaponUneq")) {
        if (k->GetComponent<Player::WeaponTrigger>() == nullptr) continue;
        ++lying;
        EXPECT_LT(std::abs(k->Transform().Forward().y), 0.35F)
            << "lying flat, not standing on end " << k->Transform().Forward().y;
        EXPECT_LT(k->Transform().Position().y, 0.3F);
    }
    EXPECT_EQ(lying, 6);
}

TEST(KnifeRingTest, AtTheOrbitItKeepsEveryBladeStandsOutsideTheOwnersBody) {
    for (const int count : {5, 12, 25}) {
        SCOPED_TRACE(count);
        PlayerRig rig;
        auto& player = rig.SpawnPlayer({1, 0, 2});
        rig.Frames(1);
        while (static_cast<int>(player.GetKnivesList().size()) < count) player.AddKnife({1, 0.6F, 2});
        rig.Frames(120);
        const Engine::Vector3 center = player.transform().Position();
        const float body = player.gameObject().GetComponent<Engine::CapsuleCollider>()->Radius();
        for (const Player::AngleObject& e : player.GetKnivesList()) {
            const Engine::GameObject& knife = *e.Object.Get();
            const BladeEnds ends = BladeOf(knife);
            const float pivot = Horizontal(knife.Transform().Position(), center);
            EXPECT_GT(Horizontal(ends.inner, center), body) << "the blade starts outside the body";
            EXPECT_GT(Horizontal(ends.outer, center), pivot + 0.5F) << "the blade points away from the owner";
            EXPECT_NEAR(ends.outer.y, 0.6F, 0.01F) << "level, at the hips";
        }
    }
}

TEST(KnifeRingTest, SlotsStartAlongPlusZAndGrowTowardPlusXAtAFixedHeight) {
    const Player::AnglePosition a = KnifeRing::RandomCircle({1, 5, 1}, 2.0F, 0.0F);
    const Player::AnglePosition b = KnifeRing::RandomCircle({1, 5, 1}, 2.0F, 90.0F);
    EXPECT_NEAR(a.Position.x, 1.0F, 1e-5F);
    EXPECT_NEAR(a.Position.z, 3.0F, 1e-5F);
    EXPECT_NEAR(b.Position.x, 3.0F, 1e-5F);
    EXPECT_NEAR(b.Position.z, 1.0F, 1e-5F);
    EXPECT_FLOAT_EQ(a.Position.y, 0.6F) << "the ring's height ignores the centre's height";
    EXPECT_FLOAT_EQ(b.Angle, 90.0F);
}

TEST(KnifeRingTest, TheRadiusTableHasItsOddStepAndItsCeiling) {
    const std::vector<std::pair<int, float>> cases = {{-3, 0.3F},   {0, 0.3F},    {1, 0.3F},    {2, 0.4F},
                                                      {4, 0.55F},   {10, 0.85F},  {11, 0.875F}, {16, 1.0F},
                                                      {17, 1.125F}, {25, 1.325F}, {26, 1.35F},  {400, 1.35F}};
    for (const auto& [n, radius] : cases) EXPECT_FLOAT_EQ(KnifeRing::RadiusFor(n), radius) << n << " entries";
}

struct ResizeCase {
    const char* name;
    int entriesBefore;
    bool add;
    float radius;
    float sphere;
};
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class KnifeRingResizeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(KnifeRingResizeTest, TakesTheTableRadiusOfTheCountBeforeTheChange) {
    const ResizeCase& c = GetParam();
    PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    rig.Frames(1);
    while (static_cast<int>(player.GetKnivesList().size()) < c.entriesBefore) player.AddKnife({0, 0.6F, 0});
    while (static_cast<int>(player.GetKnivesList().size()) > c.entriesBefore) {
        player.RemoveKnife(*player.GetKnivesList().back().Object.Get());
    }
    if (c.add) {
        player.AddKnife({3, 0.6F, 3});
    } else {
        player.RemoveKnife(*player.GetKnivesList().front().Object.Get());
    }
    const int after = c.entriesBefore + (c.add ? 1 : -1);
    const auto& ring = player.GetKnivesList();
    ASSERT_EQ(static_cast<int>(ring.size()), after);
    EXPECT_EQ(player.Ring().KnivesCount(), after);
    EXPECT_FLOAT_EQ(player.Ring().KnivesDistance(), c.radius);
    for (int i = 0; i < after; ++i) {
        EXPECT_FLOAT_EQ(ring[static_cast<std::size_t>(i)].Angle,
                        360.0F / static_cast<float>(after) * static_cast<float>(i));
    }
    rig.Frames(1);
    auto* sphere = player.gameObject().Transform().Find("KnifePickup")->Owner().GetComponent<Engine::SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->Radius(), c.sphere);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnifeRingResizeTest,
                         ::testing::Values(ResizeCase{"FirstPickup", 5, true, 0.6F, 0.7F},
                                           ResizeCase{"LoseOneOfSix", 6, false, 0.65F, 0.75F},
                                           ResizeCase{"TwentyFifthAdd", 25, true, 1.325F, 1.425F},
                                           ResizeCase{"TwentySixthAdd", 26, true, 1.35F, 1.45F},
                                           ResizeCase{"Ceiling", 30, true, 1.35F, 1.45F},
                                           ResizeCase{"LoseOneOfTwo", 2, false, 0.4F, 0.5F}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(KnifeRingTest, RemovingAKnifeTwiceOrAStrangersKnifeKeepsTheSlotsInStepWithTheEntries) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    auto& other = rig.SpawnPlayer({6, 0, 6});
    rig.Frames(1);
    Engine::GameObject& knife = *player.GetKnivesList().front().Object.Get();
    player.RemoveKnife(knife);
    player.RemoveKnife(knife);  // a second report of the same knock-off
    player.RemoveKnife(*other.GetKnivesList().front().Object.Get());
    EXPECT_EQ(player.GetKnivesList().size(), 4U);
    EXPECT_EQ(player.Ring().KnivesCount(), 4);
    EXPECT_FLOAT_EQ(player.Ring().KnivesDistance(), 0.6F) << "the table value for the 5 entries before the one removal";
    while (!player.GetKnivesList().empty()) player.RemoveKnife(*player.GetKnivesList().back().Object.Get());
    player.RemoveKnife(knife);
    EXPECT_EQ(player.Ring().KnivesCount(), 0);
    player.AddKnife({1, 0.6F, 1});
    ASSERT_EQ(player.GetKnivesList().size(), 1U);
    EXPECT_FLOAT_EQ(player.GetKnivesList()[0].Angle, 0.0F) << "no slot spacing divides by zero";
}

TEST(KnifeRingTest, TheRingAndItsCountAgreeWhateverBecomesOfItsKnives) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    rig.Frames(1);
    rig.runtime.Templates().Instantiate("SandboxShield", {.position = Engine::Vector3{0, 0.3F, 0.1F}});
    rig.Frames(10);
    ASSERT_TRUE(player.GodModeOn());

    // A knife that joins while the shield holds is guarded like the others: the guarded ring
    // keeps it, so it must not fall off to be picked up (and destroyed) by someone else.
    player.AddKnife({1, 0.6F, 1});
    const Player::AngleObject joined = player.GetKnivesList().back();
    Player::WeaponTrigger& late = PlayerRig::Trigger(joined);
    EXPECT_TRUE(late.God());
    player.RemoveKnife(*joined.Object.Get());
    late.SetFallDown();
    EXPECT_NE(late.Parent(), nullptr) << "the guarded ring kept an entry for a knife that fell off";

    // However a knife goes, the ring lets its entry go with it.
    rig.World().Destroy(*player.GetKnivesList()[2].Object.Get());
    rig.Frames(2);
    const auto& ring = player.GetKnivesList();
    EXPECT_EQ(ring.size(), 5U);
    EXPECT_EQ(player.Ring().KnivesCount(), static_cast<int>(ring.size()));
    for (const auto& e : ring) EXPECT_NE(e.Object.Get(), nullptr);
    rig.Frames(120);
    EXPECT_FALSE(late.God()) << "the shield's end frees the late knife too";
}

TEST(KnifeRingTest, TurnsFiveDegreesPerFrameWhateverTheFrameRate) {
    for (const auto& [fps, perSecond] : std::vector<std::pair<int, float>>{{60, 300.0F}, {30, 150.0F}}) {
        PlayerRig rig(1.0 / fps);
        auto& player = rig.SpawnPlayer();
        rig.Frames(1);
        const float start = player.Ring().KnivesRotationAngle();
        rig.Frames(fps);
        EXPECT_FLOAT_EQ(player.Ring().KnivesRotationAngle() - start, perSecond) << fps << " frames per second";
    }
}

TEST(KnifeRingTest, APickedUpKnifeOfAnotherSkinComesBackWithTheOwnersSkin) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    rig.Frames(1);
    Engine::GameObject& lying =
        rig.runtime.Templates().Instantiate("Knife07", {.position = Engine::Vector3{0, 2, 1.5F}});
    lying.GetComponent<Player::WeaponTrigger>()->SetSpawnDown();
    Engine::GameObject* blade =
        lying.Transform().Find("Blade") != nullptr ? &lying.Transform().Find("Blade")->Owner() : nullptr;
    ASSERT_NE(blade, nullptr);
    player.AddKnifeFromFloor(*blade);
    rig.Frames(1);
    EXPECT_EQ(player.GetKnivesList().size(), 6U);
    EXPECT_EQ(player.GetKnivesList().back().Object.Get()->Name(), "Knife00");
    EXPECT_EQ(rig.World().Find("Knife07"), nullptr) << "the lying knife is gone";
    EXPECT_EQ(rig.Score().Score()->Value(), 1);
}

TEST(KnifeRingTest, ASteadyFrameOfTheSpinningRingAllocatesNothing) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    rig.Frames(5);
    for (int i = 0; i < 10; ++i) player.AddKnife({0, 0.6F, 0});
    rig.Frames(30);
    TestSupport::AllocationScope scope;
    player.MutableRing().Spin();
    player.MutableRing().UpdatePickupRadius();
    player.MutableRing().PinContainer();
    EXPECT_EQ(scope.Count(), 0U);
}

}  // namespace
