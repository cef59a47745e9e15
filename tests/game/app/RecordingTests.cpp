#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Recording.h"

namespace {

using App::CommandLine;
using App::Recording;

// Writes a recording with this header and reads it back into fresh options.
CommandLine ReadBack(const std::string& header, const std::vector<std::string>& args = {}) {
    // One file per test: the tests of this suite may run at the same time.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = (std::filesystem::temp_directory_path() / ("tamberlok-" + name + ".txt")).string();
    std::ofstream(path) << header << "0.5 down 10 10\n";
    CommandLine o = CommandLine::Parse(args);
    Recording::ApplyTo(o, path);
    std::filesystem::remove(path);
    return o;
}

TEST(Recording, AVirtualClockRunKeepsItsFramesAndAWallClockRunItsSeconds) {
    CommandLine options;
    options.Scene = "Arena";
    const std::string headless = Recording::Header(options, 7, 2401, false, 40.016, {});
    EXPECT_NE(headless.find("#! frames 2401\n"), std::string::npos);
    EXPECT_EQ(headless.find("#! seconds"), std::string::npos);
    const CommandLine replayed = ReadBack(headless);
    EXPECT_EQ(replayed.Frames, 2401);
    EXPECT_FALSE(replayed.Seconds);

    // A window drew fewer frames than the virtual clock would in the same time: the replay
    // must run the recorded time, not the recorded number of frames, to play every input.
    const std::string windowed = Recording::Header(options, 7, 707, true, 22.009390315, {});
    EXPECT_NE(windowed.find("#! seconds 22.009390315\n"), std::string::npos);
    EXPECT_EQ(windowed.find("#! frames"), std::string::npos);
    const CommandLine watched = ReadBack(windowed);
    EXPECT_EQ(watched.Seconds, 22.009390315);
    EXPECT_FALSE(watched.Frames);
    EXPECT_EQ(watched.Seed, 7U);
    EXPECT_EQ(watched.Scene, "Arena");
    ASSERT_TRUE(watched.ReplayStore) << "a replay plays on a store of its own";
    EXPECT_TRUE(watched.ReplayStore->empty()) << "a run that found no entries replays on an empty store";

    // The command line's own length wins over the recorded one.
    EXPECT_EQ(ReadBack(windowed, {"--frames", "30"}).Frames, 30);
    EXPECT_FALSE(ReadBack(windowed, {"--frames", "30"}).Seconds);
}

TEST(Recording, ABadLengthIsAUsageError) {
    EXPECT_THROW((void)ReadBack("# tamberlok recording 1\n#! seed 1\n#! seconds 2x\n"), App::UsageError);
}

// The store the run started on travels in the recording, every kind of entry exactly.
TEST(Recording, TheStartingStoreComesBackEntryForEntry) {
    using Kind = Engine::KeyValueStore::EntryKind;
    App::StoreEntries store;
    store["_tamberlok_.UserData"] = {Kind::Text, R"({"NickName":"Zo\"e \u00e9","Coins":120})", 0, 0.0F};
    store["lines"] = {Kind::Text, "two\nlines\tand a tab", 0, 0.0F};
    store["plays"] = {Kind::Int, {}, -2147483647 - 1, 0.0F};
    store["volume"] = {Kind::Float, {}, 0, 0.1F};
    const CommandLine replayed = ReadBack(Recording::Header(CommandLine{}, 3, 60, false, 1.0, store));
    ASSERT_TRUE(replayed.ReplayStore);
    ASSERT_EQ(replayed.ReplayStore->size(), store.size());
    for (const auto& [key, want] : store) {
        SCOPED_TRACE(key);
        const Engine::KeyValueStore::Entry& got = replayed.ReplayStore->at(key);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.integer, want.integer);
        EXPECT_EQ(got.real, want.real);
    }
}

TEST(Recording, ABadStoreLineIsAUsageError) {
    for (const char* line : {"#! store {\"text\":\"no key\"}", "#! store {\"key\":\"k\"}",
                             "#! store {\"key\":\"k\",\"int\":4294967296}", "#! store not json"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW((void)ReadBack(std::string("# tamberlok recording 1\n#! seed 1\n") + line + "\n"),
                     App::UsageError);
    }
}

}  // namespace
