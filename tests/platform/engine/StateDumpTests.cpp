#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include "platform/base/Errors.h"
#include "platform/engine/StateDump.h"
#include "support/HeadlessRuntime.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct StateDumpTest : ::testing::Test {
    StateDumpTest() {
        dir = fs::temp_directory_path() / ("tamberlok-dump-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        rt.Frames(2);
    }
    ~StateDumpTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    TestSupport::HeadlessRuntime rt;
    Engine::StateDump dump;
};

TEST_F(StateDumpTest, SectionsRoundAsTheTreeDoesAndNonFiniteNumbersAreNull) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    dump.AddSection("printed", [] { return std::string(R"({"x": 0.123456, "list": [2.71828, -0.00001], "n": 7})"); });
    dump.AddSection("helpers", [&] {
        std::string text = "[";
        text += Engine::StateDump::Number(nan);
        text += ",";
        text += Engine::StateDump::Number(-std::numeric_limits<double>::infinity());
        text += ",";
        text += Engine::StateDump::Vector({1.23456F, std::nanf(""), 0.00004F});
        text += "]";
        return text;
    });
    const std::string text = dump.Write(rt.World(), rt.Time());
    EXPECT_NE(text.find("\"x\": 0.1235"), std::string::npos) << text;
    EXPECT_NE(text.find("2.7183"), std::string::npos) << text;
    EXPECT_EQ(text.find("0.123456"), std::string::npos) << "six significant digits leaked through";
    EXPECT_EQ(text.find("-1e-05"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    EXPECT_NE(text.find("null"), std::string::npos);
}

TEST_F(StateDumpTest, AFailedWriteLeavesTheEarlierFileWhole) {
    const fs::path file = dir / "dump.json";
    std::string error;
    ASSERT_TRUE(dump.WriteFile(file.string(), rt.World(), rt.Time(), error)) << error;
    const std::string before = ReadAll(file);
    ASSERT_FALSE(before.empty());

    dump.AddSection("broken", [] { return std::string("{\"x\": -nan}"); });
    EXPECT_THROW((void)dump.WriteFile(file.string(), rt.World(), rt.Time(), error), Engine::AssertionError);
    EXPECT_EQ(ReadAll(file), before) << "the file was cut before the new text existed";
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path(), file) << "a temporary file was left";
}

TEST_F(StateDumpTest, AFileThatCannotBeWrittenIsReportedNotClaimed) {
    std::string error;
    EXPECT_FALSE(dump.WriteFile((dir / "no-such-folder" / "dump.json").string(), rt.World(), rt.Time(), error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    if (fs::exists("/dev/full")) {
        error.clear();
        EXPECT_FALSE(dump.WriteFile("/dev/full", rt.World(), rt.Time(), error)) << "a full device took the dump";
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    }
}

}  // namespace
