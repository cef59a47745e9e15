#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/base/FileWrite.h"
#include "platform/base/Log.h"
#include "platform/render/Image.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct OutputFileTest : ::testing::Test {
    OutputFileTest() {
        dir = fs::temp_directory_path() / ("tamberlok-out-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    ~OutputFileTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    [[nodiscard]] int FilesIn() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }
    fs::path dir;
};

TEST_F(OutputFileTest, AWholeFileWriteReplacesTheOldFileOnlyOnceTheNewOneIsComplete) {
    const fs::path file = dir / "out.txt";
    std::string error;
    ASSERT_TRUE(Engine::WriteFileAtomically(file.string(), "first", error)) << error;
    ASSERT_TRUE(Engine::WriteFileAtomically(file.string(), "second", error)) << error;
    EXPECT_EQ(ReadAll(file), "second");
    EXPECT_EQ(FilesIn(), 1) << "no temporary file stays behind";
    EXPECT_FALSE(Engine::WriteFileAtomically((dir / "none" / "x").string(), "lost", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(OutputFileTest, TheLogFileHoldsItsOldTextUntilTheRunClosesItWhole) {
    const fs::path file = dir / "run.log";
    { std::ofstream(file) << "the last run's log\n"; }
    Engine::Log::SetQuiet(true);
    ASSERT_TRUE(Engine::Log::SetFile(file.string()));
    Engine::Log::Info("a line of this run");
    EXPECT_EQ(ReadAll(file), "the last run's log\n") << "a run that dies now must not have cut it";
    EXPECT_EQ(ReadAll(Engine::Log::PartialName(file.string())), "a line of this run\n");
    EXPECT_TRUE(Engine::Log::CloseFile());
    EXPECT_EQ(ReadAll(file), "a line of this run\n");
    EXPECT_EQ(FilesIn(), 1);

    if (fs::exists("/dev/full")) {
        ASSERT_TRUE(Engine::Log::SetFile("/dev/full"));
        Engine::Log::Info("a line that has nowhere to go");
        EXPECT_FALSE(Engine::Log::CloseFile()) << "a log that was not written must not be reported as written";
    }
    Engine::Log::SetQuiet(false);
}

TEST_F(OutputFileTest, AScreenshotThatCannotBeWrittenIsReportedNotClaimed) {
    Engine::Image image(4, 3);
    std::string error;
    const fs::path png = dir / "shot.png";
    ASSERT_TRUE(image.SavePng(png.string(), error)) << error;
    EXPECT_EQ(ReadAll(png).substr(1, 3), "PNG");
    EXPECT_EQ(FilesIn(), 1);
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(image.SavePng("/dev/full", error)) << "a full device took the picture";
    }
}

}  // namespace
