#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AnimRig.h"
#include "platform/base/Log.h"
#include "support/AllocationCounter.h"

namespace {

using AnimTest::Pitch;
using AnimTest::PoseClip;

class Animator : public AnimTest::Rig {};

TEST_F(Animator, SamplesKeysBetweenAndBeyondThem) {
    Clip("Swing", R"({"loop": false, "tracks": [{"bone": "Hips/Leg", "keys": [
        {"time": 0, "euler": [0, 0, 0]}, {"time": 0.5, "euler": [60, 0, 0]}, {"time": 1, "euler": [30, 0, 0]}]}]})");
    Clip("Cycle", R"({"loop": true, "tracks": [{"bone": "Hips/Leg", "keys": [
        {"time": 0, "euler": [0, 0, 0]}, {"time": 0.5, "euler": [60, 0, 0]}, {"time": 1, "euler": [0, 0, 0]}]}]})");
    struct Case {
        const char* clip;
        float seconds;
        float pitch;
    };
    for (const Case c :
         {Case{"Swing", 0.25F, 30}, Case{"Swing", 0.75F, 45}, Case{"Swing", 1.0F, 30}, Case{"Swing", 5.0F, 30},
          Case{"Cycle", 0.25F, 30}, Case{"Cycle", 1.25F, 30}, Case{"Cycle", 1.75F, 30}, Case{"Cycle", 2.0F, 0}}) {
        SCOPED_TRACE(testing::Message() << c.clip << " at " << c.seconds << " s");
        Engine::Animator& a = PlayClip(c.clip);
        a.Advance(c.seconds);
        EXPECT_NEAR(Pitch(*leg), c.pitch, 0.05F);
        rt.World().Destroy(a);
        rt.Frames(1);
    }
}

TEST_F(Animator, BlendsIdleAndWalkBySpeed) {
    Clip("Idle", PoseClip(0));
    Clip("Walk", PoseClip(40));
    Clip("Run", PoseClip(80));
    Engine::Animator& a = Animate(R"({"parameters": [{"name": "Speed", "type": "float"}],
        "layers": [{"name": "Base", "states": [{"name": "Locomotion", "blend": "Speed", "motions": [
            {"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 1}, {"clip": "Run", "threshold": 3}]}]}]})");
    const int speed = a.ParameterId("Speed");
    ASSERT_GE(speed, 0);
    struct Case {
        float speed;
        float pitch;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25F, 10}, Case{0.5F, 20}, Case{1, 40}, Case{2, 60},
                         Case{3, 80}, Case{9, 80}}) {
        a.SetFloat(speed, c.speed);
        a.Advance(1.0F / 60.0F);
        EXPECT_NEAR(Pitch(*leg), c.pitch, 0.05F) << "Speed " << c.speed;
    }
    EXPECT_FLOAT_EQ(a.GetFloat(speed), 9.0F);
}

// Two weapon stances on a layer that only moves the arm, over a base layer that holds the leg.
const char* const kStances = R"({
    "parameters": [{"name": "Knife", "type": "bool"}, {"name": "Sword", "type": "bool"}],
    "layers": [
        {"name": "Base", "states": [{"name": "Stand", "clip": "Stand"}]},
        {"name": "Arms", "mask": ["Hips/Arm"], "default": "Empty",
         "states": [{"name": "Empty"}, {"name": "KnifeStance", "clip": "KnifeArm"}, {"name": "SwordStance", "clip": "SwordArm"}],
         "transitions": [
            {"from": "*", "to": "KnifeStance", "conditions": [{"parameter": "Knife", "is": true}], "duration": 0.2},
            {"from": "*", "to": "SwordStance", "conditions": [{"parameter": "Sword", "is": true}]},
            {"from": "KnifeStance", "to": "Empty", "conditions": [{"parameter": "Knife", "is": false}]},
            {"from": "SwordStance", "to": "Empty", "conditions": [{"parameter": "Sword", "is": false}]}]}]})";

TEST_F(Animator, BoolsSwitchStancesOnAMaskedLayer) {
    Clip("Stand", PoseClip(10, 5, true));
    Clip("KnifeArm", PoseClip(70, 90, true));  // its leg key lies outside the layer's mask
    Clip("SwordArm", PoseClip(70, -45, true));
    Engine::Animator& a = Animate(kStances);
    const int knife = a.ParameterId("Knife");
    const int sword = a.ParameterId("Sword");

    a.Advance(0.1F);
    EXPECT_EQ(a.CurrentStateName(1), "Empty");
    EXPECT_NEAR(Pitch(*arm), 5, 0.05F) << "an empty layer leaves the base pose";

    a.SetBool(knife, true);
    a.Advance(0.1F);  // the transition starts at the end of this step
    EXPECT_TRUE(a.IsInTransition(1));
    a.Advance(0.1F);  // half of the 0.2 s crossfade
    EXPECT_NEAR(Pitch(*arm), 47.5F, 0.1F);
    a.Advance(0.1F);
    EXPECT_EQ(a.CurrentStateName(1), "KnifeStance");
    EXPECT_NEAR(Pitch(*arm), 90, 0.05F);
    EXPECT_NEAR(Pitch(*leg), 10, 0.05F) << "the mask keeps the stance off the leg";

    a.SetBool(knife, false);
    a.Advance(0.1F);  // back to Empty, with no crossfade
    EXPECT_EQ(a.CurrentStateName(1), "Empty");
    EXPECT_NEAR(Pitch(*arm), 5, 0.05F);

    // Transitions from any state win over those of the current state.
    a.SetBool(knife, true);
    a.Advance(0.1F);
    a.Advance(0.3F);
    ASSERT_EQ(a.CurrentStateName(1), "KnifeStance");
    a.SetBool(knife, false);
    a.SetBool(sword, true);
    a.Advance(0.1F);
    EXPECT_EQ(a.CurrentStateName(1), "SwordStance") << "taken before KnifeStance -> Empty";
    a.Advance(0.1F);
    EXPECT_NEAR(Pitch(*arm), -45, 0.05F);
}

TEST_F(Animator, IgnoresUnknownParametersAndTypeMismatches) {
    Clip("Stand", PoseClip(10, 5, true));
    Clip("KnifeArm", PoseClip(0, 90, true));
    Clip("SwordArm", PoseClip(0, -45, true));
    Engine::Animator& a = Animate(kStances);
    Engine::Log::BeginCapture();
    a.SetBool("Axe", true);
    a.SetBool("Axe", true);
    a.SetFloat("Knife", 1.0F);  // a bool is not set through SetFloat
    a.SetFloat(-1, 3.0F);
    const std::string log = Engine::Log::EndCapture();
    EXPECT_FALSE(a.GetBool("Knife"));
    EXPECT_EQ(a.ParameterId("Axe"), -1);
    EXPECT_NE(log.find("no parameter named 'Axe'"), std::string::npos) << log;
    EXPECT_EQ(log.find("Axe"), log.rfind("Axe")) << "warned once: " << log;
}

TEST_F(Animator, StandsStillAtTimeScaleZeroAndResumes) {
    Clip("Cycle", R"({"loop": true, "tracks": [{"bone": "Hips/Leg", "keys": [
        {"time": 0, "euler": [0, 0, 0]}, {"time": 1, "euler": [90, 0, 0]}]}], "events": [{"time": 0.5, "name": "Beat"}]})");
    Engine::Animator& a = PlayClip("Cycle");
    auto& counter = body->AddComponent<AnimTest::EventCounter>();
    rt.Frames(15);  // the first frame has no time: 14/60 s played
    const float before = Pitch(*leg);
    EXPECT_NEAR(before, 90.0F * 14 / 60, 0.1F);

    rt.Time().SetTimeScale(0.0F);
    rt.Frames(120);
    EXPECT_FLOAT_EQ(Pitch(*leg), before);
    EXPECT_EQ(counter.Count, 0);

    rt.Time().SetTimeScale(1.0F);
    rt.Frames(30);
    EXPECT_NEAR(Pitch(*leg), 90.0F * 44 / 60, 0.1F);
    EXPECT_EQ(counter.Count, 1);
    EXPECT_NEAR(a.NormalizedTime(), 44.0 / 60.0, 1e-6);
}

TEST_F(Animator, SwitchedOffLeavesTheBonesWhereTheyAre) {
    Clip("Cycle", R"({"loop": true, "tracks": [{"bone": "Hips/Leg", "keys": [
        {"time": 0, "euler": [0, 0, 0]}, {"time": 1, "euler": [90, 0, 0]}]}]})");
    Engine::Animator& a = PlayClip("Cycle");
    rt.Frames(31);
    const float pitch = Pitch(*leg);
    a.SetEnabled(false);
    EXPECT_EQ(anim.AnimatorCount(), 0U);
    rt.Frames(20);
    EXPECT_FLOAT_EQ(Pitch(*leg), pitch);
    leg->Transform().SetLocalEulerAngles({-20, 0, 0});  // a ragdoll moving the bone
    rt.Frames(5);
    EXPECT_NEAR(Pitch(*leg), -20, 0.01F);
    a.SetEnabled(true);
    rt.Frames(1);
    EXPECT_NEAR(Pitch(*leg), 90.0F * 31 / 60, 0.1F);
}

TEST_F(Animator, WarnsOnceAboutAMissingBoneAndAnimatesTheRest) {
    Clip("Partial", R"({"length": 1, "tracks": [
        {"bone": "Hips/Tail", "keys": [{"time": 0, "euler": [30, 0, 0]}]},
        {"bone": "Hips/Leg", "keys": [{"time": 0, "euler": [25, 0, 0]}]}]})");
    Engine::Log::BeginCapture();
    Engine::Animator& a = PlayClip("Partial");
    rt.Frames(3);
    const std::string log = Engine::Log::EndCapture();
    EXPECT_NE(log.find("no bone at 'Hips/Tail'"), std::string::npos) << log;
    EXPECT_EQ(log.find("Hips/Tail"), log.rfind("Hips/Tail")) << log;
    EXPECT_NEAR(Pitch(*leg), 25, 0.05F);

    // A bone made later is found after Rebind.
    Engine::GameObject& tail = rt.World().CreateObject("Tail", hips);
    a.Rebind();
    rt.Frames(1);
    EXPECT_NEAR(Pitch(tail), 30, 0.05F);
}

TEST_F(Animator, SteadyFramesAllocateNothing) {
    Clip("Idle", PoseClip(0, 0, true));
    Clip("Walk", R"({"loop": true, "tracks": [{"bone": "Hips/Leg", "keys": [
        {"time": 0, "euler": [-30, 0, 0]}, {"time": 0.5, "euler": [30, 0, 0]}, {"time": 1, "euler": [-30, 0, 0]}]}],
        "events": [{"time": 0.25, "name": "Beat"}, {"time": 0.75, "name": "Beat"}]})");
    Clip("Stand", PoseClip(0, 0, true));
    Clip("KnifeArm", PoseClip(0, 90, true));
    Clip("SwordArm", PoseClip(0, -45, true));
    Engine::Animator& a = Animate(R"({
        "parameters": [{"name": "Speed", "type": "float"}, {"name": "Knife", "type": "bool"}],
        "layers": [
            {"name": "Base", "states": [{"name": "Move", "blend": "Speed",
                "motions": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 1}]}]},
            {"name": "Arms", "mask": ["Hips/Arm"], "states": [{"name": "Empty"}, {"name": "Knife", "clip": "KnifeArm"}],
             "transitions": [
                {"from": "*", "to": "Knife", "conditions": [{"parameter": "Knife", "is": true}], "duration": 0.1},
                {"from": "Knife", "to": "Empty", "conditions": [{"parameter": "Knife", "is": false}], "duration": 0.1}]}]})");
    auto& counter = body->AddComponent<AnimTest::EventCounter>(std::vector<std::string>{"Beat"}, false);
    const int speed = a.ParameterId("Speed");
    const int knife = a.ParameterId("Knife");
    a.SetFloat(speed, 0.5F);
    rt.Frames(10);

    TestSupport::AllocationScope scope;
    for (int i = 0; i < 240; ++i) {
        a.SetFloat(speed, 0.5F + 0.5F * std::sin(static_cast<float>(i) * 0.05F));
        a.SetBool(knife, (i / 30) % 2 == 1);  // crossfades in and out
        rt.Frames(1);
    }
    EXPECT_EQ(scope.Count(), 0U);
    EXPECT_GE(counter.Count, 6) << "events fired during the measured frames";
}

TEST_F(Animator, PlayJumpsOrCrossfadesToANamedState) {
    Clip("Low", PoseClip(0));
    Clip("High", PoseClip(60));
    Engine::Animator& a = Animate(R"({"layers": [{"name": "Base",
        "states": [{"name": "Low", "clip": "Low"}, {"name": "High", "clip": "High"}]}]})");
    a.Advance(0.1F);
    a.Play("High", 0, 0.5F);
    a.Advance(0.25F);
    EXPECT_NEAR(Pitch(*leg), 30, 0.1F);
    a.Play("Low");
    a.Advance(0.01F);
    EXPECT_EQ(a.CurrentStateName(), "Low");
    EXPECT_NEAR(Pitch(*leg), 0, 0.05F);
    a.Play("Nowhere");
    EXPECT_EQ(a.CurrentStateName(), "Low");
}

}  // namespace
