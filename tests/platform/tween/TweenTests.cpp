#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Quaternion;
using Engine::RotateMode;
using Engine::Vector3;

struct TweenTest : ::testing::Test, TweenTesting::TweenFixture {};

TEST_F(TweenTest, AFloatTweenRunsFromWhereItStartsToItsEndThenCompletesOnce) {
    float value = 10.0F;
    std::vector<std::string> calls;
    Engine::Tween t = tweens.To([&] { return value; }, [&](float v) { value = v; }, 20.0F, 1.0F)
                          .SetEase(Ease::Linear)
                          .OnComplete([&] { calls.push_back("complete at " + std::to_string(value)); })
                          .OnKill([&] { calls.push_back("kill"); });
    value = 12.0F;  // the start is taken on the tween's first frame, not when it is made
    Seconds(0.5);
    EXPECT_NEAR(value, 16.0F, 1e-4F);
    EXPECT_TRUE(t.IsActive());
    rt.Frames(29);
    EXPECT_TRUE(calls.empty()) << "one frame short of a second";
    rt.Frames(1);
    EXPECT_FLOAT_EQ(value, 20.0F);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete at 20.000000", "kill"}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0U);
    t.Kill(true);
    Seconds(1.0);
    EXPECT_EQ(calls.size(), 2U) << "a finished handle does nothing";
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroWhileUnscaledOnesRun) {
    float scaled = 0.0F;
    float unscaled = 0.0F;
    tweens.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0F, 1.0F).SetEase(Ease::Linear);
    tweens.To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0F, 1.0F).SetEase(Ease::Linear).SetUnscaled();
    Seconds(0.25);
    rt.Time().SetTimeScale(0.0F);
    Seconds(0.5);
    EXPECT_NEAR(scaled, 0.25F, 1e-4F);
    EXPECT_NEAR(unscaled, 0.75F, 1e-4F);
    rt.Time().SetTimeScale(1.0F);
    Seconds(0.25);
    EXPECT_NEAR(scaled, 0.5F, 1e-4F);
    EXPECT_FLOAT_EQ(unscaled, 1.0F);
}

TEST_F(TweenTest, AnUnscaledTweenCanBringTheTimeScaleToZeroAndStillComplete) {
    bool done = false;
    Engine::Time& time = rt.Time();
    tweens.To([&] { return time.TimeScale(); }, [&](float v) { time.SetTimeScale(v); }, 0.0F, 2.0F)
        .SetUnscaled()
        .OnComplete([&] { done = true; });
    Seconds(1.0);
    EXPECT_GT(time.TimeScale(), 0.0F);
    EXPECT_LT(time.TimeScale(), 1.0F);
    Seconds(1.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(time.TimeScale(), 0.0F);
}

TEST_F(TweenTest, LoopsRestartPlayBackwardsOrCarryOn) {
    struct Case {
        LoopType type;
        const char* name;
        std::vector<float> quarters;  // at 0.25, 1.25 and 2.25 s
        float end;
    };
    const std::vector<Case> cases = {
        {LoopType::Restart, "Restart", {0.25F, 0.25F, 0.25F}, 1.0F},
        {LoopType::Yoyo, "Yoyo", {0.25F, 0.75F, 0.25F}, 1.0F},
        {LoopType::Incremental, "Incremental", {0.25F, 1.25F, 2.25F}, 3.0F},
    };
    for (const Case& c : cases) {
        float value = 0.0F;
        int completions = 0;
        tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0F, 1.0F)
            .SetEase(Ease::Linear)
            .SetLoops(3, c.type)
            .OnComplete([&] { ++completions; });
        std::vector<float> seen;
        Seconds(0.25);
        seen.push_back(value);
        for (int i = 0; i < 2; ++i) {
            Seconds(1.0);
            seen.push_back(value);
        }
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.quarters[i], 1e-4F) << c.name << " " << i;
        Seconds(0.75);
        EXPECT_FLOAT_EQ(value, c.end) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
    }
}

TEST_F(TweenTest, AnEndlessIncrementalRotationKeepsTurningAtItsRate) {
    Engine::GameObject& shield = Object("shield");
    tweens.Rotate(shield.Transform(), {0.0F, -180.0F, 0.0F}, 0.5F, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    struct Sample {
        double at;       // seconds since the start
        float turnedBy;  // degrees about y
    };
    double now = 0.0;
    for (const Sample s :
         {Sample{0.25, -90.0F}, Sample{0.75, -270.0F}, Sample{1.25, -450.0F}, Sample{100.25, -36090.0F}}) {
        Seconds(s.at - now);
        now = s.at;
        EXPECT_LT(TweenTesting::AngleBetween(shield.Transform().Rotation(), Quaternion::Euler(0.0F, s.turnedBy, 0.0F)),
                  0.05F)
            << "at " << s.at << " s";
    }
    EXPECT_EQ(tweens.ActiveCount(), 1U);
}

TEST_F(TweenTest, TransformTweensMoveScaleAndRotateTheirTarget) {
    Engine::GameObject& parent = Object("parent");
    parent.Transform().SetPosition({100.0F, 0.0F, 0.0F});
    Engine::GameObject& a = rt.World().CreateObject("a", &parent);
    Engine::GameObject& b = Object("b");
    tweens.LocalMove(a.Transform(), {0.0F, 10.0F, 0.0F}, 1.0F).SetEase(Ease::Linear);
    tweens.Move(b.Transform(), {4.0F, 0.0F, 0.0F}, 1.0F).SetEase(Ease::Linear);
    tweens.Scale(b.Transform(), 3.0F, 1.0F).SetEase(Ease::Linear);
    tweens.Rotate(b.Transform(), {0.0F, 90.0F, 0.0F}, 1.0F).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_NEAR(a.Transform().LocalPosition().y, 5.0F, 1e-4F);
    EXPECT_NEAR(a.Transform().Position().x, 100.0F, 1e-4F) << "a local move stays relative to the parent";
    EXPECT_NEAR(b.Transform().Position().x, 2.0F, 1e-4F);
    EXPECT_NEAR(b.Transform().LocalScale().z, 2.0F, 1e-4F);
    EXPECT_LT(TweenTesting::AngleBetween(b.Transform().Rotation(), Quaternion::Euler(0.0F, 45.0F, 0.0F)), 0.05F);
    Seconds(0.5);
    EXPECT_EQ(b.Transform().Position(), (Vector3{4.0F, 0.0F, 0.0F}));
    EXPECT_EQ(b.Transform().LocalScale(), (Vector3{3.0F, 3.0F, 3.0F}));
    EXPECT_LT(TweenTesting::AngleBetween(b.Transform().Rotation(), Quaternion::Euler(0.0F, 90.0F, 0.0F)), 0.01F);
}

TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesToWhateverElseMovesThem) {
    Engine::GameObject& o = Object();
    o.Transform().SetLocalScale({1.0F, 1.0F, 1.0F});
    tweens.MoveX(o.Transform(), 8.0F, 1.0F).SetEase(Ease::Linear);
    tweens.ScaleY(o.Transform(), 0.45F, 1.0F).SetEase(Ease::Linear);
    for (int i = 0; i < 60; ++i) {
        Engine::Vector3 p = o.Transform().Position();
        o.Transform().SetPosition({p.x, p.y + 1.0F, p.z});  // something else raises it every frame
        rt.Frames(1);
    }
    EXPECT_FLOAT_EQ(o.Transform().Position().x, 8.0F);
    EXPECT_FLOAT_EQ(o.Transform().Position().y, 60.0F);
    EXPECT_EQ(o.Transform().LocalScale(), (Vector3{1.0F, 0.45F, 1.0F}));
}

TEST_F(TweenTest, ADelayedTweenTakesItsStartWhenTheDelayEnds) {
    float value = 0.0F;
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 10.0F, 1.0F).SetEase(Ease::Linear).SetDelay(0.5F);
    Seconds(0.25);
    value = 4.0F;
    Seconds(0.25);
    EXPECT_NEAR(value, 4.0F, 1e-4F);
    Seconds(0.5);
    EXPECT_NEAR(value, 7.0F, 1e-4F);
}

TEST_F(TweenTest, KillStopsWhereItStandsOrCompletes) {
    struct Case {
        const char* name;
        bool complete;
        float value;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"kill", false, 2.5F, {"kill"}},
        {"kill and complete", true, 10.0F, {"complete", "kill"}},
    };
    for (const Case& c : cases) {
        float value = 0.0F;
        std::vector<std::string> calls;
        Engine::Tween t = tweens.To([&] { return value; }, [&](float v) { value = v; }, 10.0F, 1.0F)
                              .SetEase(Ease::Linear)
                              .OnComplete([&] { calls.emplace_back("complete"); })
                              .OnKill([&] { calls.emplace_back("kill"); });
        Seconds(0.25);
        t.Kill(c.complete);
        Seconds(1.0);
        EXPECT_NEAR(value, c.value, 1e-4F) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, ATweenEndsSilentlyWithTheObjectItDrives) {
    Engine::GameObject& target = Object("target");
    Engine::GameObject& owner = Object("owner");
    float alpha = 1.0F;
    int callbacks = 0;
    Engine::Tween move = tweens.Move(target.Transform(), {5.0F, 0.0F, 0.0F}, 1.0F).OnComplete([&] { ++callbacks; });
    Engine::Tween fade = tweens
                             .Fade(
                                 owner, [&] { return alpha; }, [&](float v) { alpha = v; }, 0.0F, 1.0F)
                             .OnKill([&] { ++callbacks; });
    Engine::Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Scale(target.Transform(), 2.0F, 0.5F)).AppendInterval(0.5F).OnComplete([&] { ++callbacks; });
    Engine::GameObject& tiedObject = Object("tied");
    Engine::Tween tied = tweens.Move(tiedObject.Transform(), {5.0F, 0.0F, 0.0F}, 1.0F).SetLink(owner);
    Seconds(0.25);
    EXPECT_GT(tiedObject.Transform().Position().x, 0.0F) << "a link ties the tween; it still drives its transform";
    EXPECT_EQ(owner.Transform().Position().x, 0.0F);
    rt.World().Destroy(target);
    rt.World().Destroy(owner);
    Seconds(0.1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(tied.IsActive()) << "it ends with its linked object";
    EXPECT_FALSE(seq.IsActive()) << "a sequence whose every tween lost its object ends too";
    const float alphaAtEnd = alpha;
    Seconds(1.0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(alpha, alphaAtEnd);
    EXPECT_EQ(tweens.ActiveCount(), 0U);
}

TEST_F(TweenTest, KillTweensOfStopsOnlyThatObjectsTweens) {
    Engine::GameObject& a = Object("a");
    Engine::GameObject& b = Object("b");
    Engine::Tween ta = tweens.Move(a.Transform(), {1.0F, 0.0F, 0.0F}, 1.0F);
    Engine::Tween tb = tweens.Move(b.Transform(), {1.0F, 0.0F, 0.0F}, 1.0F);
    tweens.KillTweensOf(a, true);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(a.Transform().Position().x, 1.0F) << "completed on the spot";
    EXPECT_TRUE(tb.IsActive());
}

TEST_F(TweenTest, AShakeSwingsAroundTheRotationAndReturnsToIt) {
    Engine::GameObject& camera = Object("camera");
    const Quaternion rest = Quaternion::Euler(32.898F, -15.788F, -0.135F);
    camera.Transform().SetLocalRotation(rest);
    bool done = false;
    tweens.ShakeRotation(camera.Transform(), 1.0F, 1.0F, 10, 90.0F, true).OnComplete([&] { done = true; });
    float widest = 0.0F;
    for (int i = 0; i < 59; ++i) {
        rt.Frames(1);
        widest = std::max(widest, TweenTesting::AngleBetween(camera.Transform().LocalRotation(), rest));
    }
    EXPECT_GT(widest, 0.2F) << "it does shake";
    EXPECT_LT(widest, 1.8F) << "within the strength on each axis";
    EXPECT_FALSE(done);
    rt.Frames(1);
    EXPECT_TRUE(done);
    EXPECT_LT(TweenTesting::AngleBetween(camera.Transform().LocalRotation(), rest), 1e-3F);
}

TEST_F(TweenTest, SteadyFramesOfManyTweensAllocateNothing) {
    std::vector<float> values(200, 0.0F);
    for (int i = 0; i < 200; ++i) {
        Engine::GameObject& o = Object();
        tweens.Move(o.Transform(), {1.0F, 2.0F, 3.0F}, 5.0F).SetLoops(-1, LoopType::Yoyo);
        tweens.Rotate(o.Transform(), {0.0F, 90.0F, 0.0F}, 1.0F, RotateMode::FastBeyond360)
            .SetRelative()
            .SetLoops(-1, LoopType::Incremental);
        tweens
            .To([&values, i] { return values[static_cast<std::size_t>(i)]; },
                [&values, i](float v) { values[static_cast<std::size_t>(i)] = v; }, 1.0F, 3.0F)
            .SetLoops(-1, LoopType::Restart);
    }
    Engine::Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Scale(Object().Transform(), 2.0F, 1.0F)).AppendInterval(1.0F).SetLoops(-1);
    rt.Frames(3);
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 120; ++i) tweens.Update();
    EXPECT_EQ(scope.Count(), 0U);
}

TEST_F(TweenTest, KillCallbacksThatFinishOtherTweensRunEachOnceInOrder) {
    std::vector<std::string> calls;
    float a = 0.0F;
    float b = 0.0F;
    Engine::Tween second = tweens.To([&] { return b; }, [&](float v) { b = v; }, 1.0F, 5.0F)
                               .OnComplete([&] { calls.emplace_back("second complete"); })
                               .OnKill([&] { calls.emplace_back("second kill"); });
    tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.0F, 0.5F)
        .OnComplete([&] {
            calls.emplace_back("first complete");
            second.Kill(true);
        })
        .OnKill([&] { calls.emplace_back("first kill"); });
    Seconds(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first complete", "second complete", "second kill", "first kill"}));
    EXPECT_FLOAT_EQ(b, 1.0F) << "completed to its end";
    EXPECT_EQ(tweens.ActiveCount(), 0U);
}

// Fades as game code makes them: a getter and a setter through a pointer, a completion
// callback holding a handle.
TEST_F(TweenTest, ValueTweensMadeAndFinishedAgainAllocateNothingOnceThePoolHasRoom) {
    std::vector<float> values(8, 1.0F);
    int completed = 0;
    const auto round = [&] {
        for (float& value : values) {
            float* v = &value;
            int* done = &completed;
            tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 0.0F, 0.25F).OnComplete([done] { ++*done; });
        }
        Seconds(0.5);
    };
    round();
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 3; ++i) round();
    EXPECT_EQ(scope.Count(), 0U);
    EXPECT_EQ(completed, 32);
    EXPECT_FLOAT_EQ(values[7], 0.0F);
}

// The camera's shake when the player loses a knife, on slots that never shook before.
TEST_F(TweenTest, AShakeOnAFreshSlotAllocatesNothing) {
    Engine::GameObject& camera = Object("camera");
    std::vector<Engine::Tween> others;
    for (int i = 0; i < 5; ++i) others.push_back(tweens.To([] { return 0.0F; }, [](float) {}, 1.0F, 2.0F));
    Seconds(0.1);  // the camera's shake lands on a slot above those in use
    int done = 0;
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 3; ++i) {
        tweens.ShakeRotation(camera.Transform(), 0.2F, 1.0F, 10, 90.0F, true).OnComplete([&done] { ++done; });
        Seconds(0.3);
    }
    EXPECT_EQ(scope.Count(), 0U);
    EXPECT_EQ(done, 3);
}

}  // namespace
