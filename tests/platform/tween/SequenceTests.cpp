#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTestSupport.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Vector3;

struct SequenceTest : ::testing::Test, TweenTesting::TweenFixture {
    // A popup: grow to 1.5 over 0.5 s (OutCirc), hold 0.4 s, shrink to 0 over 0.2 s.
    Engine::Sequence Popup(Engine::Transform& t) {
        t.SetLocalScale(Vector3::Zero());
        Engine::Sequence s = tweens.CreateSequence();
        s.Append(tweens.Scale(t, 1.5F, 0.5F).SetEase(Ease::OutCirc))
            .AppendInterval(0.4F)
            .Append(tweens.Scale(t, 0.0F, 0.2F).SetEase(Ease::Linear));
        return s;
    }
};

TEST_F(SequenceTest, AppendedTweensAndIntervalsPlayOneAfterAnother) {
    Engine::GameObject& sign = Object("sign");
    std::vector<std::string> calls;
    Engine::Sequence s = Popup(sign.Transform());
    s.OnComplete([&] { calls.emplace_back("complete"); }).OnKill([&] { calls.emplace_back("kill"); });
    EXPECT_NEAR(s.Duration(), 1.1F, 1e-6F);
    struct Sample {
        double at;
        float scale;
    };
    double now = 0.0;
    for (const Sample x : {Sample{0.25, 1.5F * 0.8660254F}, Sample{0.5, 1.5F}, Sample{0.8, 1.5F}, Sample{1.0, 0.75F}}) {
        Seconds(x.at - now);
        now = x.at;
        EXPECT_NEAR(sign.Transform().LocalScale().x, x.scale, 1e-4F) << "at " << x.at << " s";
    }
    rt.Frames(5);
    EXPECT_TRUE(calls.empty()) << "a frame before its end";
    rt.Frames(1);
    EXPECT_EQ(sign.Transform().LocalScale(), Vector3::Zero());
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_EQ(tweens.ActiveCount(), 0U) << "the tweens inside end with the sequence";
}

TEST_F(SequenceTest, EachTweenTakesItsStartWhenTheSequenceReachesIt) {
    Engine::GameObject& box = Object("box");
    box.Transform().SetLocalPosition({-1057.0F, 338.0F, 0.0F});
    Engine::Sequence s = tweens.CreateSequence();
    s.Append(tweens.LocalMove(box.Transform(), {-29.154F, 335.0F, 0.0F}, 0.5F).SetEase(Ease::Linear))
        .AppendInterval(0.5F)
        .Append(tweens.LocalMove(box.Transform(), {-1057.0F, 338.0F, 0.0F}, 0.2F).SetEase(Ease::Linear));
    Seconds(1.1);
    EXPECT_NEAR(box.Transform().LocalPosition().x, (-29.154F - 1057.0F) / 2.0F, 1e-2F)
        << "halfway back from where it was";
    Seconds(0.1);
    EXPECT_EQ(box.Transform().LocalPosition(), (Vector3{-1057.0F, 338.0F, 0.0F}));
}

TEST_F(SequenceTest, JoinedAndInsertedTweensOverlap) {
    float a = 0.0F;
    float b = 0.0F;
    float c = 0.0F;
    auto tween = [&](float& v, float duration) {
        return tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0F, duration).SetEase(Ease::Linear);
    };
    Engine::Sequence s = tweens.CreateSequence();
    s.Append(tween(a, 1.0F)).Join(tween(b, 0.5F)).Insert(0.5F, tween(c, 1.0F));
    EXPECT_NEAR(s.Duration(), 1.5F, 1e-6F);
    Seconds(0.25);
    EXPECT_NEAR(a, 0.25F, 1e-4F);
    EXPECT_NEAR(b, 0.5F, 1e-4F);
    EXPECT_EQ(c, 0.0F);
    Seconds(0.5);
    EXPECT_NEAR(a, 0.75F, 1e-4F);
    EXPECT_FLOAT_EQ(b, 1.0F);
    EXPECT_NEAR(c, 0.25F, 1e-4F);
}

TEST_F(SequenceTest, KillingASequenceStopsItWhereItStandsOrCompletesEverythingInIt) {
    struct Case {
        const char* name;
        bool complete;
        float scale;
        int completions;
    };
    const std::vector<Case> cases = {
        {"kill", false, 1.5F * 0.8660254F, 0},
        {"kill and complete", true, 0.0F, 1},
    };
    for (const Case& c : cases) {
        Engine::GameObject& sign = Object("sign");
        int completions = 0;
        int kills = 0;
        Engine::Sequence s = Popup(sign.Transform());
        s.OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
        Seconds(0.25);
        s.Kill(c.complete);
        Seconds(1.0);
        EXPECT_NEAR(sign.Transform().LocalScale().x, c.scale, 1e-4F) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name;
        EXPECT_EQ(kills, 1) << c.name;
        EXPECT_EQ(tweens.ActiveCount(), 0U) << c.name;
    }
}

TEST_F(SequenceTest, ATweenPlacedInASequenceIsDrivenOnlyByIt) {
    float value = 0.0F;
    Engine::Tween inner =
        tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0F, 0.5F).SetEase(Ease::Linear);
    Engine::Sequence s = tweens.CreateSequence();
    s.AppendInterval(0.5F).Append(inner);
    inner.Kill();
    Seconds(0.5);
    EXPECT_EQ(value, 0.0F) << "nothing before the sequence reaches it, and it ignores its own Kill";
    Seconds(0.25);
    EXPECT_NEAR(value, 0.5F, 1e-4F);
}

TEST_F(SequenceTest, ASequenceLoopsByRewindingOrPlayingBackwards) {
    struct Case {
        LoopType type;
        const char* name;
        float atOneAndAQuarter;
    };
    const std::vector<Case> cases = {{LoopType::Restart, "Restart", 0.25F}, {LoopType::Yoyo, "Yoyo", 0.75F}};
    for (const Case& c : cases) {
        float value = 0.0F;
        int completions = 0;
        Engine::Sequence s = tweens.CreateSequence();
        s.Append(tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0F, 1.0F).SetEase(Ease::Linear))
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completions; });
        Seconds(1.25);
        EXPECT_NEAR(value, c.atOneAndAQuarter, 1e-4F) << c.name;
        Seconds(0.75);
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_FLOAT_EQ(value, c.type == LoopType::Yoyo ? 0.0F : 1.0F) << c.name;
    }
}

}  // namespace
