#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/Ease.h"

namespace {

using Engine::Ease;

TEST(Ease, EachCurveStartsAtZeroEndsAtOneAndPassesItsKnownMidValue) {
    struct Case {
        Ease curve;
        const char* name;
        float mid;  // value at t = 0.5, worked out from the curve's formula
        float quarter;
    };
    const std::vector<Case> cases = {
        {Ease::Linear, "Linear", 0.5F, 0.25F},
        {Ease::OutQuad, "OutQuad", 0.75F, 0.4375F},
        {Ease::InBack, "InBack", -0.0876975F, -0.0641365F},
        {Ease::OutBack, "OutBack", 1.0876975F, 0.8174097F},
        {Ease::OutCirc, "OutCirc", 0.8660254F, 0.6614378F},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Engine::Evaluate(c.curve, 0.0F), 0.0F) << c.name;
        EXPECT_NEAR(Engine::Evaluate(c.curve, 1.0F), 1.0F, 1e-6F) << c.name;
        EXPECT_NEAR(Engine::Evaluate(c.curve, 0.5F), c.mid, 1e-6F) << c.name;
        EXPECT_NEAR(Engine::Evaluate(c.curve, 0.25F), c.quarter, 1e-6F) << c.name;
        EXPECT_NEAR(Engine::Evaluate(c.curve, 1.5F), Engine::Evaluate(c.curve, 1.0F), 1e-6F) << c.name << " clamps";
    }
    EXPECT_EQ(Engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
