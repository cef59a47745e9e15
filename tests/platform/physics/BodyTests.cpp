#include <algorithm>
#include <cmath>
#include <memory>

#include "PhysicsFixture.h"
#include "platform/physics/BulletHeap.h"
#include "support/AllocationCounter.h"

namespace {

using namespace PhysicsTesting;

using BodyTest = PhysicsFixture;

TEST_F(BodyTest, ABoxDroppedFromFifteenMetresLandsAndComesToRest) {
    Ground();
    GameObject& box = DynamicBox("Box", {0, 15, 0}, {0.5F, 0.5F, 0.5F});
    auto* rb = box.GetComponent<Engine::Rigidbody>();
    rt.Frames(60);
    // Free fall: 1 s under gravity, within a step of integration.
    EXPECT_NEAR(box.Transform().Position().y, 15.0F - 0.5F * 9.81F, 0.1F);
    rt.Frames(300);
    EXPECT_NEAR(box.Transform().Position().y, 0.25F, 0.02F) << "resting on the ground";
    EXPECT_LT(rb->Velocity().Magnitude(), 0.01F);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(Heard(notes, "Box", "Ground"), "hit") << "one collision enter, no flicker while resting";
    EXPECT_EQ(Heard(notes, "Ground", "Box"), "hit");
}

TEST_F(BodyTest, ACollisionReportsWhereAndHowFastTheBodiesMet) {
    Ground();
    GameObject& box = DynamicBox("Box", {0, 2, 0}, {0.5F, 0.5F, 0.5F});
    Journal* ground = World().Find("Ground")->GetComponent<Journal>();
    rt.Frames(60);
    const Engine::Collision& c = box.GetComponent<Journal>()->lastCollision;
    ASSERT_NE(c.OtherCollider, nullptr);
    EXPECT_EQ(&c.OtherObject(), World().Find("Ground"));
    EXPECT_GT(c.Normal.y, 0.99F) << "the ground pushes the box up";
    EXPECT_LT(c.RelativeVelocity.y, -4.0F) << "the box was falling at about 5.7 m/s";
    EXPECT_NEAR(c.Point.y, 0.0F, 0.1F) << "at the ground, give or take a step's sinking";
    EXPECT_LT(ground->lastCollision.Normal.y, -0.99F) << "each side sees the normal toward itself";
    EXPECT_GT(ground->lastCollision.RelativeVelocity.y, 4.0F);
}

struct ForceCase {
    const char* name;
    Engine::ForceMode mode;
    float expectedSpeed;  // of a 2 kg body given 120 along x
};
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ForceTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ActsOnceAtTheNextStep) {
    GameObject& o = DynamicBox("Body", {0, 5, 0}, {1, 1, 1}, false);
    auto* rb = o.GetComponent<Engine::Rigidbody>();
    rb->SetMass(2.0F);
    rt.Frames(1);
    rb->AddForce({120, 0, 0}, GetParam().mode);
    rt.Frames(1);
    EXPECT_NEAR(rb->Velocity().x, GetParam().expectedSpeed, GetParam().expectedSpeed * 0.01F);
    const float x0 = o.Transform().Position().x;
    rt.Frames(60);
    EXPECT_NEAR(rb->Velocity().x, GetParam().expectedSpeed, GetParam().expectedSpeed * 0.01F) << "no further push";
    EXPECT_NEAR(o.Transform().Position().x - x0, GetParam().expectedSpeed, GetParam().expectedSpeed * 0.02F);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceTest,
                         ::testing::Values(ForceCase{"Force", Engine::ForceMode::Force, 120.0F / 2.0F / 60.0F},
                                           ForceCase{"Acceleration", Engine::ForceMode::Acceleration, 120.0F / 60.0F},
                                           ForceCase{"Impulse", Engine::ForceMode::Impulse, 120.0F / 2.0F},
                                           ForceCase{"VelocityChange", Engine::ForceMode::VelocityChange, 120.0F}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BodyTest, AKinematicKnifeSwitchedToDynamicFallsAndHitsTheGround) {
    Ground();
    GameObject& knife = Knife("Knife", {0, 1, 0});
    auto* rb = knife.GetComponent<Engine::Rigidbody>();
    auto* blade = knife.Transform().GetChild(0)->Owner().GetComponent<Engine::BoxCollider>();
    rt.Frames(10);
    EXPECT_FLOAT_EQ(knife.Transform().Position().y, 1.0F) << "kinematic without gravity stays where it is set";
    // The knock-off, all in one frame: detach, solid, dynamic with gravity, a push.
    blade->SetTrigger(false);
    rb->SetKinematic(false);
    rb->SetUseGravity(true);
    rb->AddForce({0, 300, 0});
    rt.Frames(1);
    EXPECT_NEAR(rb->Velocity().y, 300.0F / 60.0F - 9.81F / 60.0F, 0.05F);
    rt.Frames(240);
    EXPECT_LT(knife.Transform().Position().y, 0.1F);
    EXPECT_EQ(Heard(notes, "Knife", "Ground").substr(0, 3), "hit") << "a tumbling blade may land more than once";
    // And back: a kinematic body is moved only by its transform.
    rb->SetKinematic(true);
    knife.Transform().SetPosition({3, 2, 0});
    rt.Frames(30);
    EXPECT_EQ(knife.Transform().Position(), (Vector3{3, 2, 0}));
}

TEST_F(BodyTest, GravityCanBeSwitchedOffAndOnAtAnyTime) {
    GameObject& o = DynamicBox("Body", {0, 10, 0}, {1, 1, 1}, false);
    auto* rb = o.GetComponent<Engine::Rigidbody>();
    rt.Frames(30);
    EXPECT_FLOAT_EQ(o.Transform().Position().y, 10.0F);
    rb->SetUseGravity(true);
    rt.Frames(30);
    EXPECT_LT(o.Transform().Position().y, 9.0F);
    rb->SetUseGravity(false);
    const float vy = rb->Velocity().y;
    rt.Frames(30);
    EXPECT_NEAR(rb->Velocity().y, vy, 0.01F) << "without gravity the fall speed holds";
}

TEST_F(BodyTest, MovingADynamicBodysObjectTeleportsIt) {
    Ground();
    GameObject& o = DynamicBox("Body", {0, 0.5F, 0}, {1, 1, 1});
    rt.Frames(120);
    o.Transform().SetPosition({10, 15, 0});
    rt.Frames(1);
    EXPECT_NEAR(o.Transform().Position().x, 10.0F, 1e-4F);
    EXPECT_GT(o.Transform().Position().y, 14.9F);
    rt.Frames(240);
    EXPECT_NEAR(o.Transform().Position().y, 0.5F, 0.02F) << "falls again from its new place";
}

TEST_F(BodyTest, ABodyAtRestStillCarriesWhatLandsOnItAndWakesWhenHit) {
    Ground();
    GameObject& below = DynamicBox("Below", {0, 0.25F, 0}, {1, 0.5F, 1});
    auto* rb = below.GetComponent<Engine::Rigidbody>();
    rt.Frames(120);
    ASSERT_TRUE(rb->IsSleeping());
    GameObject& above = DynamicBox("Above", {0.3F, 3, 0}, {0.5F, 0.5F, 0.5F});
    float lowest = 10.0F;
    for (int i = 0; i < 60; ++i) {
        rt.Frames(1);
        lowest = std::min(lowest, above.Transform().Position().y);
    }
    EXPECT_GT(lowest, 0.75F - 0.12F) << "no deeper than one step of its fall (6.6 m/s) into the resting body";
    EXPECT_FALSE(rb->IsSleeping()) << "hit by a falling body";
    rt.Frames(200);
    EXPECT_NEAR(above.Transform().Position().y, 0.5F + 0.25F, 0.03F) << "resting on top";
    EXPECT_NEAR(below.Transform().Position().y, 0.25F, 0.02F);
    EXPECT_EQ(Heard(notes, "Above", "Below").substr(0, 3), "hit");
}

TEST_F(BodyTest, AKinematicBodyPushesADynamicOne) {
    Ground();
    GameObject& crate = DynamicBox("Crate", {1, 0.25F, 0}, {0.5F, 0.5F, 0.5F});
    GameObject& walker = Character("Walker", {-1, 0, 0});
    rt.Frames(30);
    Walk(walker, {2, 0, 0}, 90);
    EXPECT_GT(crate.Transform().Position().x, 1.5F);
    EXPECT_EQ(Heard(notes, "Crate", "Walker").substr(0, 3), "hit");
}

// Game time drives the steps: the same fall at 30 and 60 frames a second, none while the
// game is frozen, and a long frame is cut to a few steps.
TEST(PhysicsTime, StepsFollowGameTimeWhateverTheFrameRate) {
    auto fall = [](double frameSeconds, int frames, float timeScale) {
        Engine::Runtime runtime({}, std::make_unique<Engine::VirtualClock>(frameSeconds));
        Engine::InstallModules(runtime, {.Physics = true, .PhysicsLayers = Engine::PhysicsSettings{}});
        GameObject& o = runtime.GetWorld().CreateObject("Body");
        o.Transform().SetPosition({0, 100, 0});
        o.AddComponent<Engine::Rigidbody>();
        o.AddComponent<Engine::BoxCollider>();
        runtime.Time().SetTimeScale(timeScale);
        for (int i = 0; i < frames; ++i) runtime.Frame();
        return 100.0F - o.Transform().Position().y;
    };
    const float at60 = fall(1.0 / 60.0, 61, 1.0F);
    EXPECT_FLOAT_EQ(fall(1.0 / 30.0, 31, 1.0F), at60);
    EXPECT_FLOAT_EQ(fall(1.0 / 60.0, 61, 0.0F), 0.0F) << "frozen";
    EXPECT_FLOAT_EQ(fall(1.0 / 3.0, 4, 1.0F), fall(1.0 / 60.0, 16, 1.0F)) << "5 steps per long frame at most";
}

// A steady scene (bodies at rest, knives turning through triggers and one another) runs
// its steps without touching the heap.
TEST_F(BodyTest, SteadyStepsAllocateNothing) {
    Ground();
    const auto name = [](char prefix, int i) { return std::string(1, prefix) + std::to_string(i); };
    for (int i = 0; i < 6; ++i) DynamicBox(name('R', i), {static_cast<float>(i) * 1.5F, 0.25F, 3}, {0.5F, 0.5F, 0.5F});
    std::vector<GameObject*> knives;
    for (int i = 0; i < 8; ++i) knives.push_back(&Knife(name('K', i), {0, 0.6F, 0}));
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 1.57F;
        StaticBox(name('P', i), {std::cos(a), 0.5F, std::sin(a)}, {0.3F, 1, 0.3F});
    }
    auto turn = [&](int step) {
        for (std::size_t k = 0; k < knives.size(); ++k) {
            const float a = 0.0872F * static_cast<float>(step) + 0.785F * static_cast<float>(k);
            knives[k]->Transform().SetPosition({std::sin(a), 0.6F, std::cos(a)});
        }
        physics.Step(1.0F / 60.0F);
    };
    for (int s = 0; s < 600; ++s) turn(s);
    notes.clear();
    notes.reserve(20000);
    TestSupport::AllocationScope scope;
    for (int s = 600; s < 720; ++s) turn(s);
    EXPECT_EQ(scope.Count(), 0U);
    EXPECT_GT(notes.size(), 100U) << "the knives were meeting things all along";
}

// Rounds of boxes that fall, pile up and are destroyed: once the first round has sized the
// physics library's heap, the later ones take all they need from its free lists.
TEST_F(BodyTest, BodiesThatComeAndGoAskTheSystemHeapForNothingOnceTheWorldIsWarm) {
    Ground();
    std::size_t warm = 0;
    for (int round = 0; round < 4; ++round) {
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 40; ++i) {
            const Vector3 at{static_cast<float>(i % 5) * 0.3F, 1.0F + static_cast<float>(i) * 0.3F,
                             static_cast<float>(i / 5) * 0.3F};
            boxes.push_back(&DynamicBox("Box" + std::to_string(i), at, {0.25F, 0.25F, 0.25F}));
        }
        rt.Frames(90);
        for (GameObject* b : boxes) World().Destroy(*b);
        rt.Frames(1);
        if (round == 0) warm = Engine::BulletHeap::SystemRequests();
    }
    EXPECT_GT(warm, 0U) << "the library's allocations go through its heap";
    EXPECT_EQ(Engine::BulletHeap::SystemRequests(), warm);
}

}  // namespace
