#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "profile/Profiler.h"

namespace {

using Profile::DateTime;
using Profile::Profiler;
using Profile::TimeSpan;

struct ProfilerTest : ::testing::Test {
    ProfilerTest() { Engine::Haptics::SetOverride(true); }
    ~ProfilerTest() override { Engine::Haptics::SetOverride(std::nullopt); }
    std::optional<std::string> Raw(const std::string& key) const { return store->GetString(Profiler::Key(key)); }

    std::unique_ptr<Engine::KeyValueStore> store = Engine::KeyValueStore::InMemory();
    Profiler profiler{*store};
};

TEST_F(ProfilerTest, EveryKeyCarriesThePrefix) {
    profiler.SetInt("CurrentLevel", 3);
    EXPECT_EQ(Profiler::Key("CurrentLevel"), "_tamberlok_.CurrentLevel");
    EXPECT_EQ(store->GetInt("_tamberlok_.CurrentLevel"), 3);
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
    profiler.Remove("CurrentLevel");
    EXPECT_FALSE(store->HasKey("_tamberlok_.CurrentLevel"));
    EXPECT_EQ(profiler.GetInt("CurrentLevel", 1), 1);
}

TEST_F(ProfilerTest, BooleansAreTheStringsOneAndZero) {
    struct Case {
        const char* name;
        std::function<void()> write;  // empty: nothing stored
        bool fallback;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"Set true", [&] { profiler.Set("k", true); }, false, true},
        {"Set false", [&] { profiler.Set("k", false); }, true, false},
        {"the string 1", [&] { profiler.SetString("k", "1"); }, false, true},
        {"yes", [&] { profiler.SetString("k", "yes"); }, true, false},
        {"true", [&] { profiler.SetString("k", "true"); }, true, false},
        {"an integer entry", [&] { profiler.SetInt("k", 1); }, true, false},
        {"absent, default true", {}, true, true},
        {"absent, default false", {}, false, false},
    };
    for (const Case& c : cases) {
        profiler.Remove("k");
        if (c.write) c.write();
        EXPECT_EQ(profiler.GetBool("k", c.fallback), c.expected) << c.name;
    }
    profiler.Set("k", true);
    EXPECT_EQ(Raw("k"), "1");
    profiler.Set("k", false);
    EXPECT_EQ(Raw("k"), "0");
}

TEST_F(ProfilerTest, StringListsAreJoinedWithCommas) {
    struct Case {
        std::vector<std::string> list;
        std::string stored;
        std::vector<std::string> readBack;
    };
    const std::vector<Case> cases = {
        {{}, "", {}},
        {{""}, "", {}},
        {{"a"}, "a", {"a"}},
        {{"a", "b", "c"}, "a,b,c", {"a", "b", "c"}},
        {{"a", "", "b"}, "a,,b", {"a", "", "b"}},
        {{"x", ""}, "x,", {"x", ""}},
    };
    for (const Case& c : cases) {
        profiler.Set("list", c.list);
        EXPECT_EQ(Raw("list"), c.stored);
        EXPECT_EQ(profiler.GetStringArray("list"), c.readBack) << c.stored;
    }
    EXPECT_TRUE(profiler.GetStringArray("absent").empty());
}

TEST_F(ProfilerTest, TimeSpansAreTickCounts) {
    const TimeSpan fallback(42);
    profiler.Set("span", TimeSpan(std::chrono::hours(25)) + TimeSpan(7));
    EXPECT_EQ(Raw("span"), "900000000007");
    EXPECT_EQ(profiler.GetTimeSpan("span", fallback), TimeSpan(900000000007));
    profiler.Set("span", TimeSpan(-5));
    EXPECT_EQ(profiler.GetTimeSpan("span", fallback), TimeSpan(-5));
    for (const char* bad : {"", "12x", "x12", " 12", "1.5", "99999999999999999999"}) {
        profiler.SetString("span", bad);
        EXPECT_EQ(profiler.GetTimeSpan("span", fallback), fallback) << "'" << bad << "'";
    }
    EXPECT_EQ(profiler.GetTimeSpan("absent", fallback), fallback);
}

TEST_F(ProfilerTest, DateTimesHaveOneFixedForm) {
    const DateTime when{2021, 3, 7, 14, 5, 9};
    const DateTime fallback{1999, 12, 31, 23, 59, 59};
    profiler.Set("when", when);
    EXPECT_EQ(Raw("when"), "03/07/2021 14:05:09");
    EXPECT_EQ(profiler.GetDateTime("when", fallback), when);

    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    const std::vector<Case> cases = {
        {"02/29/2020 00:00:00", DateTime{2020, 2, 29, 0, 0, 0}},
        {"12/31/9999 23:59:59", DateTime{9999, 12, 31, 23, 59, 59}},
        {"02/29/2021 00:00:00", std::nullopt},
        {"13/01/2021 00:00:00", std::nullopt},
        {"03/07/2021 24:00:00", std::nullopt},
        {"03/07/2021 14:60:00", std::nullopt},
        {"3/7/2021 14:05:09", std::nullopt},
        {"03-07-2021 14:05:09", std::nullopt},
        {"07.03.2021 14:05:09", std::nullopt},
        {"03/07/2021 14:05:09 ", std::nullopt},
        {"03/07/0000 14:05:09", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        profiler.SetString("when", c.text);
        EXPECT_EQ(profiler.GetDateTime("when", fallback), c.expected.value_or(fallback)) << c.text;
    }
    EXPECT_EQ(profiler.GetDateTime("absent", fallback), fallback);
}

TEST_F(ProfilerTest, PlainEntriesFallBackToTheirDefaults) {
    EXPECT_EQ(profiler.GetString("s", "none"), "none");
    EXPECT_EQ(profiler.GetInt("i", -3), -3);
    EXPECT_EQ(profiler.GetFloat("f", 2.5F), 2.5F);
    profiler.SetString("s", "text");
    profiler.Set("i", 12);
    profiler.Set("f", 0.25F);
    EXPECT_EQ(profiler.GetString("s", "none"), "text");
    EXPECT_EQ(profiler.GetInt("i", -3), 12);
    EXPECT_EQ(profiler.GetFloat("f", 2.5F), 0.25F);
    EXPECT_EQ(profiler.GetInt("s", -3), -3) << "a string entry is not an integer";
}

}  // namespace
