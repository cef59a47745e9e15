#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "BootedProfile.h"
#include "ProfileTestDir.h"
#include "ProfileVariants.h"
#include "platform/base/Log.h"
#include "platform/di/Container.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "profile/ProfilerManager.h"

namespace {

using Profile::ProfilerManager;
using Profile::UserData;

struct ProfilerManagerTest : ::testing::Test {
    ProfileTesting::HapticsAndCapturedLog surroundings;
    using Booted = ProfileTesting::Booted;
    ProfileTesting::TempDataDir dir;
};

TEST_F(ProfilerManagerTest, AFirstRunLoadsTheFreshDefaultsAndWritesNothing) {
    Booted app(dir.Store());
    const UserData& u = app.Manager().UserData();
    EXPECT_EQ(u.Level, 1);
    EXPECT_EQ(u.Coins, 0);
    EXPECT_EQ(u.NickName, "Player");
    EXPECT_EQ(u.Settings, (Profile::AppSettings{true, true, true}));
    EXPECT_EQ(u.SkinsList, (std::vector<Profile::DoubleData>{{0, true, 0}}));
    EXPECT_EQ(app.Manager().CurrentLevel(), 1);
    EXPECT_FALSE(app.store->HasPendingChanges());
    EXPECT_FALSE(app.store->HasKey("_tamberlok_.UserData"));
}

TEST_F(ProfilerManagerTest, ASavedProfileIsWhatTheNextStartLoads) {
    {
        Booted app(dir.Store());
        app.Manager().SetUserData(ProfileTesting::Variant(123));
        app.Manager().SetCurrentLevel(9);
        EXPECT_TRUE(app.Manager().Save());
    }
    Booted again(dir.Store());
    EXPECT_EQ(again.Manager().UserData(), ProfileTesting::Variant(123));
    EXPECT_EQ(again.Manager().CurrentLevel(), 9);
    EXPECT_EQ(Engine::Log::EndCapture(), "");
    Engine::Log::BeginCapture();
}

TEST_F(ProfilerManagerTest, UnreadableProfileTextGivesDefaultsAndIsKeptAfterTheNextSave) {
    {
        auto store = Engine::KeyValueStore::Open(dir.Store());
        store->SetString("_tamberlok_.UserData", "{\"Coins\":12,");
        store->SetInt("_tamberlok_.CurrentLevel", 4);
        ASSERT_TRUE(store->Save());
    }
    {
        Booted app(dir.Store());
        EXPECT_EQ(app.Manager().UserData(), UserData(true));
        EXPECT_EQ(app.Manager().CurrentLevel(), 4);
        EXPECT_NE(Engine::Log::EndCapture().find("cannot be read"), std::string::npos);
        Engine::Log::BeginCapture();
        app.Manager().UserData().Coins = 5;
        EXPECT_TRUE(app.Manager().Save());
    }
    auto store = Engine::KeyValueStore::Open(dir.Store());
    EXPECT_EQ(store->GetString("_tamberlok_.UserData.unreadable"), "{\"Coins\":12,");
    Booted again(dir.Store());
    EXPECT_EQ(again.Manager().UserData().Coins, 5);
}

TEST_F(ProfilerManagerTest, ADamagedDatabaseGivesDefaultsAndIsKeptAside) {
    {
        std::ofstream junk(dir.Store(), std::ios::binary);
        junk << "SQLite format 2 -- not really, and nothing else of a database either";
    }
    Booted app(dir.Store());
    EXPECT_EQ(app.Manager().UserData(), UserData(true));
    EXPECT_NE(Engine::Log::EndCapture().find("cannot be opened or read"), std::string::npos);
    Engine::Log::BeginCapture();
    EXPECT_FALSE(app.store->SetAsidePath().empty());
    EXPECT_TRUE(std::filesystem::exists(app.store->SetAsidePath()));
    EXPECT_TRUE(app.Manager().Save()) << "the fresh store takes saves again";
}

TEST_F(ProfilerManagerTest, TheStateDumpShowsTheStoredTextAndTheRecord) {
    Booted app(dir.Store());
    EXPECT_EQ(app.Manager().StateJson().find(R"({"storedText":null,"userData":{"Coins":0,)"), 0U)
        << app.Manager().StateJson();
    app.Manager().UserData().Coins = 3;
    ASSERT_TRUE(app.Manager().Save());
    const auto state = Engine::JsonValue::Parse(app.Manager().StateJson());
    ASSERT_TRUE(state.has_value());
    ASSERT_NE(state->Find("storedText"), nullptr);
    const std::string* stored = state->Find("storedText")->GetString();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, ToJson(app.Manager().UserData()).Dump());
    EXPECT_EQ(state->Find("currentLevel")->GetInt(), 1);
}

}  // namespace
