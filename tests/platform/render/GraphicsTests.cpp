#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../../bench/render/MatchFrame.h"
#include "RenderTestSupport.h"
#include "platform/base/Log.h"
#include "support/AllocationCounter.h"

namespace {

std::string CaptureCreate(RenderTest::Stage& s, const Engine::GraphicsOptions& o, bool& made) {
    Engine::Log::SetQuiet(true);
    Engine::Log::BeginCapture();
    s.graphics = Engine::Graphics::Create(s.rt.runtime, o);
    made = s.graphics != nullptr;
    Engine::Log::SetQuiet(false);
    return Engine::Log::EndCapture();
}

TEST(Graphics, MissingAssetsAreOneErrorLineNamingTheFile) {
    const std::string empty = ::testing::TempDir() + "/no-shaders";
    std::filesystem::create_directories(empty);
    struct Case {
        Engine::GraphicsOptions options;
        std::string mentions;
    } cases[] = {
        {{.offscreen = true, .installInput = false, .shaderFolder = empty}, empty + "/standard.vert"},
        {{.offscreen = true, .installInput = false, .fontFile = "/nowhere/Label.ttf"}, "/nowhere/Label.ttf"},
    };
    for (const Case& c : cases) {
        RenderTest::Stage s;
        bool made = true;
        const std::string log = CaptureCreate(s, c.options, made);
        EXPECT_FALSE(made);
        EXPECT_NE(log.find(c.mentions), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

TEST(Graphics, NoDisplayIsAClearErrorPointingToHeadless) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    RenderTest::Stage s;
    bool made = true;
    const std::string log = CaptureCreate(s, {.installInput = false}, made);
    if (previous != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_FALSE(made);
    EXPECT_NE(log.find("Cannot open a window"), std::string::npos) << log;
    EXPECT_NE(log.find("--headless"), std::string::npos) << log;
}

TEST(Graphics, WritesTheScreenshotOnceTheRunReachesItsTime) {
    const std::string file = ::testing::TempDir() + "/shots/at-half-second.png";
    std::filesystem::remove(file);
    RenderTest::Stage s;
    REQUIRE_GL(s, 360, 640, {.screenshotPath = file, .screenshotAt = 0.5});
    s.LoadDemo();
    EXPECT_EQ(s.rt.runtime.Input().ScreenWidth(), 360) << "Input follows the window";
    s.rt.Frames(25);
    EXPECT_FALSE(std::filesystem::exists(file)) << "not before its time";
    s.rt.Frames(10);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(s.graphics->ScreenshotWritten());
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    const auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 360);
    EXPECT_EQ(be32(20), 640);
}

TEST(Graphics, AMatchFrameTakesFewerThanSixtyDrawCallsAndAllocatesNothing) {
    RenderTest::Stage s;
    REQUIRE_GL(s, 360, 640);
    Engine::Camera& camera =
        RenderBench::BuildMatchFrame(s.rt.runtime, std::string(TAMBERLOK_ASSETS) + "/templates/demo");
    struct Case {
        const char* view;
        Engine::Vector3 target;
        float distance;
    } cases[] = {{"match view", {0, 0, -4}, 17.5F}, {"whole arena", {0, 0, 0}, 70.0F}};
    for (const Case& c : cases) {
        RenderBench::PlaceCamera(camera, c.target, c.distance);
        s.rt.Frames(3);
        TestSupport::AllocationScope scope;
        s.rt.Frames(2);
        EXPECT_EQ(scope.Count(), 0U) << c.view;
        const Engine::RenderStats& st = s.graphics->Stats();
        EXPECT_LT(st.drawCalls, 60) << c.view;
        EXPECT_GT(st.instances, c.distance > 50 ? 700 : 100) << c.view << ": the frame really holds the match";
        std::string err;
        EXPECT_TRUE(s.graphics->Snapshot().SavePng(
            ::testing::TempDir() + "/match-" + std::to_string(static_cast<int>(c.distance)) + ".png", err));
    }
}

}  // namespace
