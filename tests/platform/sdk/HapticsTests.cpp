#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/sdk/Haptics.h"

namespace {

using Engine::Haptics;

struct HapticsTest : ::testing::Test {
    ~HapticsTest() override {
        Haptics::SetOverride(std::nullopt);
        unsetenv("TAMBERLOK_HAPTICS");
    }
};

TEST_F(HapticsTest, AForcedAnswerWinsOverTheEnvironmentAndTheDevice) {
    unsetenv("TAMBERLOK_HAPTICS");
    const bool device = Haptics::IsSupported();
    struct Case {
        std::optional<bool> forced;
        const char* env;
        bool expected;
    };
    const std::vector<Case> cases = {
        {true, nullptr, true},         {false, nullptr, false},   {true, "0", true},
        {false, "1", false},           {std::nullopt, "1", true}, {std::nullopt, "0", false},
        {std::nullopt, "yes", device},  // not a setting: the device answers
    };
    for (const Case& c : cases) {
        Haptics::SetOverride(c.forced);
        if (c.env != nullptr) {
            setenv("TAMBERLOK_HAPTICS", c.env, 1);
        } else {
            unsetenv("TAMBERLOK_HAPTICS");
        }
        EXPECT_EQ(Haptics::IsSupported(), c.expected) << (c.env != nullptr ? c.env : "(no env)");
    }
}

}  // namespace
