#include <gtest/gtest.h>

#include <string>

#include "platform/base/Errors.h"
#include "platform/input/ScriptedInput.h"
#include "support/HeadlessRuntime.h"

namespace {

using Engine::ScriptedInput;
using Engine::TouchPhase;

TEST(ScriptedInput, TouchesGoThroughTheirPhasesAtTheirTimes) {
    TestSupport::HeadlessRuntime rt;
    rt.runtime.SetInputSource(std::make_unique<ScriptedInput>(ScriptedInput::Parse(
        "# a swipe\n0.5 down 100 200\n0.6 move 130 200\n1.0 up 130 260\n1.0 back\n", "swipe.txt")));
    Engine::Input& in = rt.runtime.Input();
    rt.Frames(30);  // up to 0.4833 s
    EXPECT_EQ(in.TouchCount(), 0);
    rt.Frames(1);  // 0.5 s
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    rt.Frames(1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    rt.Frames(5);  // 0.6 s
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.x, 30.0F);
    rt.Frames(24);  // 1.0 s
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.BackPressed());
    rt.Frames(1);
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_FALSE(in.BackPressed());
}

TEST(ScriptedInput, MalformedLinesNameTheFileAndLine) {
    for (const char* bad : {"0.5 down 100\n", "1 jump\n", "2 move 1 1\n1 back\n", "x back\n", "1 pause maybe\n"}) {
        try {
            (void)ScriptedInput::Parse(std::string("# header\n") + bad, "play.txt");
            FAIL() << bad;
        } catch (const Engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("play.txt: line "), std::string::npos) << e.what();
        }
    }
}

}  // namespace
