#include <gtest/gtest.h>

#include "platform/math/SmoothDamp.h"

namespace {

using Engine::SmoothDamp;
using Engine::Vector2;
using Engine::Vector3;

// The share of the remaining distance left after one step from rest, written out from the
// spring's closed form: (1 + x) / (1 + x + 0.48 x^2 + 0.235 x^3) with x = 2 dt / smoothTime.
double RemainingAfterOneStep(double smoothTime, double dt) {
    const double x = 2.0 / smoothTime * dt;
    return (1.0 + x) / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
}

TEST(SmoothDamp, OneStepFromRestMatchesTheSpring) {
    struct Case {
        float smoothTime;
        float dt;
    };
    for (const Case c : {Case{0.1F, 1.0F / 60.0F}, Case{0.125F, 1.0F / 60.0F}, Case{0.125F, 1.0F / 30.0F},
                         Case{1.0F, 0.25F}, Case{0.5F, 1.0F / 60.0F}}) {
        SCOPED_TRACE(testing::Message() << "smoothTime " << c.smoothTime << ", dt " << c.dt);
        Vector3 v;
        const Vector3 out = SmoothDamp(Vector3{10, 0, -4}, Vector3{2, 0, 0}, v, c.smoothTime, c.dt);
        const double left = RemainingAfterOneStep(c.smoothTime, c.dt);
        EXPECT_NEAR(out.x, 2.0 + 8.0 * left, 1e-4);
        EXPECT_NEAR(out.z, -4.0 * left, 1e-4);
        // The velocity after a step from rest: -omega * x * decay * (current - target).
        const double x = 2.0 / c.smoothTime * c.dt;
        const double decay = left / (1.0 + x);
        EXPECT_NEAR(v.x, -(2.0 / c.smoothTime) * x * decay * 8.0, 1e-3);
    }
    // The ring's step: a 1/60 s frame at 0.1 s covers about 4.5 % of the way.
    Vector2 v;
    const Vector2 p = SmoothDamp(Vector2{0, 0}, Vector2{100, 0}, v, 0.1F, 1.0F / 60.0F);
    EXPECT_NEAR(p.x, 4.45F, 0.01F);
}

TEST(SmoothDamp, ConvergesWithoutOvershootingAStillTarget) {
    struct Case {
        float smoothTime;
        float dt;
        int frames;
    };
    // Includes the player's 0.005 s turning, where one frame is many smoothing times long.
    for (const Case c : {Case{0.125F, 1.0F / 60.0F, 90}, Case{0.1F, 1.0F / 30.0F, 45}, Case{0.005F, 1.0F / 60.0F, 3},
                         Case{0.5F, 1.0F / 3.0F, 30}, Case{0.0F, 1.0F / 60.0F, 1}}) {
        SCOPED_TRACE(testing::Message() << "smoothTime " << c.smoothTime << ", dt " << c.dt);
        const Vector3 start{-3, 1, 7};
        const Vector3 target{5, 2, -1};
        Vector3 pos = start;
        Vector3 vel;
        float lastDistance = Vector3::Distance(pos, target);
        for (int i = 0; i < c.frames; ++i) {
            pos = SmoothDamp(pos, target, vel, c.smoothTime, c.dt);
            EXPECT_LE(Vector3::Dot(target - start, pos - target), 0.0F) << "past the target at frame " << i;
            const float d = Vector3::Distance(pos, target);
            EXPECT_LE(d, lastDistance + 1e-6F) << "moved away at frame " << i;
            lastDistance = d;
        }
        EXPECT_LT(lastDistance, 0.02F);
    }
}

TEST(SmoothDamp, CarriesTheCallersVelocity) {
    const float dt = 1.0F / 60.0F;
    float still = 0.0F;
    float towards = 30.0F;
    float away = -30.0F;
    const float fromRest = SmoothDamp(0.0F, 10.0F, still, 0.2F, dt);
    const float pushed = SmoothDamp(0.0F, 10.0F, towards, 0.2F, dt);
    const float pulled = SmoothDamp(0.0F, 10.0F, away, 0.2F, dt);
    EXPECT_GT(pushed, fromRest);
    EXPECT_LT(pulled, 0.0F) << "a velocity away from the target first carries the value further away";
    EXPECT_GT(still, 0.0F);
    EXPECT_GT(away, -30.0F) << "the spring brakes a velocity away from the target";

    // Landing on the target ends the motion: no velocity is left to push it off again.
    float v = 5.0F;
    const float landed = SmoothDamp(9.99F, 10.0F, v, 0.005F, dt);
    EXPECT_FLOAT_EQ(landed, 10.0F);
    EXPECT_FLOAT_EQ(v, 0.0F);
}

TEST(SmoothDamp, ZeroFrameTimeChangesNothing) {
    Vector3 v{1, 2, 3};
    const Vector3 out = SmoothDamp(Vector3{4, 5, 6}, Vector3{0, 0, 0}, v, 0.125F, 0.0F);
    EXPECT_EQ(out, (Vector3{4, 5, 6}));
    EXPECT_EQ(v, (Vector3{1, 2, 3}));
    float fv = 0.0F;
    const float f = SmoothDamp(2.0F, 2.0F, fv, 0.1F, 0.0F);
    EXPECT_FLOAT_EQ(f, 2.0F);
    EXPECT_FLOAT_EQ(fv, 0.0F) << "no division by the zero frame time";
}

TEST(SmoothDamp, VectorsMoveLikeTheirComponentsAlongALine) {
    float fv = 0.0F;
    Vector2 v2;
    Vector3 v3;
    float f = 0.0F;
    Vector2 p2;
    Vector3 p3;
    for (int i = 0; i < 20; ++i) {
        f = SmoothDamp(f, 6.0F, fv, 0.125F, 1.0F / 60.0F);
        p2 = SmoothDamp(p2, Vector2{6, 0}, v2, 0.125F, 1.0F / 60.0F);
        p3 = SmoothDamp(p3, Vector3{0, 0, 6}, v3, 0.125F, 1.0F / 60.0F);
        EXPECT_FLOAT_EQ(p2.x, f);
        EXPECT_FLOAT_EQ(p3.z, f);
        EXPECT_FLOAT_EQ(p2.y, 0.0F);
    }
}

}  // namespace
