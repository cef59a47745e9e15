#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "profile/Profiler.h"
#include "profile/UserData.h"

namespace {

using Profile::DoubleData;
using Profile::Profiler;
using Profile::UserData;

constexpr const char* kFreshText =
    R"({"Coins":0,"Xp":0,"Level":1,"SelectedSkin":0,"NumOfPlays":0,"NickName":"Player",)"
    R"("Settings":{"Vibration":true,"Music":true,"SFX":true},"LevelScore":[{"ID":1,"Available":true,"Count":0}],)"
    R"("SkinsList":[{"ID":0,"Available":true,"Count":0}]})";

struct UserDataTest : ::testing::Test {
    UserDataTest() {
        Engine::Haptics::SetOverride(true);
        Engine::Log::SetQuiet(true);
        Engine::Log::BeginCapture();
    }
    ~UserDataTest() override {
        Engine::Log::EndCapture();
        Engine::Log::SetQuiet(false);
        Engine::Haptics::SetOverride(std::nullopt);
    }
    // Stores `text` as the profile and reads it back with a recognisable fallback.
    UserData ReadStored(const std::string& text) {
        profiler.SetString("UserData", text);
        return profiler.GetUserData("UserData", Fallback());
    }
    static UserData Fallback() {
        UserData u(true);
        u.NickName = "fallback";
        return u;
    }
    std::optional<std::string> SideText() const { return store->GetString("_tamberlok_.UserData.unreadable"); }

    std::unique_ptr<Engine::KeyValueStore> store = Engine::KeyValueStore::InMemory();
    Profiler profiler{*store};
};

TEST_F(UserDataTest, AFreshProfileOnAHapticDeviceIsStoredAsExactlyThisText) {
    const UserData fresh;
    EXPECT_EQ(fresh.Level, 1);
    EXPECT_EQ(fresh.NickName, "Player");
    ASSERT_TRUE(fresh.Settings.has_value());
    profiler.SetUserData("UserData", fresh);
    EXPECT_EQ(store->GetString("_tamberlok_.UserData"), std::string(kFreshText));
}

TEST_F(UserDataTest, WithoutHapticsTheSettingsStayEmptyAndAreWrittenAllOff) {
    Engine::Haptics::SetOverride(false);
    const UserData fresh;
    EXPECT_FALSE(fresh.Settings.has_value());
    const std::string text = ToJson(fresh).Dump();
    EXPECT_NE(text.find(R"("Settings":{"Vibration":false,"Music":false,"SFX":false})"), std::string::npos) << text;
}

TEST_F(UserDataTest, EveryFieldAndTheOrderOfTheListsComeBack) {
    UserData u(false);
    u.Coins = 2147483647;
    u.Xp = 70;
    u.Level = 12;
    u.SelectedSkin = 5;
    u.NumOfPlays = -1;
    u.NickName = "Ünïcode \"quoted\" \\ name";
    u.Settings = Profile::AppSettings{true, false, true};
    u.SkinsList = {{3, true, 0}, {0, true, 0}, {5, false, 2}, {1, true, 0}};
    u.LevelScore.clear();
    EXPECT_EQ(ReadStored(ToJson(u).Dump()), u);
}

TEST_F(UserDataTest, MembersThatAreMissingOrWronglyTypedReadAsFreshDefaults) {
    const UserData fresh(true);
    struct Case {
        const char* text;
        std::function<void(UserData&)> expect;  // applied to the fresh defaults
    };
    const std::vector<Case> cases = {
        {R"({})", [](UserData&) {}},
        {R"({"Coins":7,"Extra":{"deep":[1,2]},"NickName":"Ann"})",
         [](UserData& u) {
             u.Coins = 7;
             u.NickName = "Ann";
         }},
        {R"({"Coins":"5","Xp":5.0,"Level":2147483648,"SelectedSkin":-2147483649,"NumOfPlays":true})", [](UserData&) {}},
        {R"({"Level":null,"NickName":5,"Settings":[]})", [](UserData&) {}},
        {R"({"Settings":{"Music":true}})",
         [](UserData& u) {
             u.Settings = Profile::AppSettings{false, true, false};
         }},
        {R"({"Settings":{"Vibration":1,"Music":"true","SFX":false}})",
         [](UserData& u) { u.Settings = Profile::AppSettings{}; }},
        {R"({"SkinsList":{},"LevelScore":"none"})", [](UserData&) {}},
        {R"({"SkinsList":[]})", [](UserData& u) { u.SkinsList.clear(); }},
        {R"({"SkinsList":[1,"x",null,{"ID":3},[{"ID":4}]]})",
         [](UserData& u) {
             u.SkinsList = {DoubleData{3, false, 0}};
         }},
        {R"({"SkinsList":[{"ID":2,"Available":"yes","Count":1e3}]})",
         [](UserData& u) {
             u.SkinsList = {DoubleData{2, false, 0}};
         }},
        {R"({"Coins":1,"Coins":2})", [](UserData& u) { u.Coins = 2; }},
    };
    for (const Case& c : cases) {
        UserData expected = fresh;
        c.expect(expected);
        EXPECT_EQ(ReadStored(c.text), expected) << c.text;
        EXPECT_FALSE(SideText().has_value()) << "a readable object is not set aside: " << c.text;
    }
}

TEST_F(UserDataTest, TextThatIsNotAJsonObjectReadsAsTheFallbackAndIsKeptAside) {
    std::vector<std::string> cases = {"{bad",
                                      "[1,2]",
                                      "\"text\"",
                                      "42",
                                      "true",
                                      "",
                                      " ",
                                      "{\"Coins\":1}{}",
                                      std::string("{\"NickName\":\"\xff\"}"),
                                      "{\"Coins\":" + std::string(100000, '['),
                                      std::string(5000, '{'),
                                      std::string(300, '[') + std::string(300, ']')};
    const std::string fresh(kFreshText);
    for (std::size_t n = 0; n < fresh.size(); ++n) cases.push_back(fresh.substr(0, n));  // every truncation
    for (const std::string& text : cases) {
        store->DeleteKey("_tamberlok_.UserData.unreadable");
        Engine::Log::BeginCapture();
        EXPECT_EQ(ReadStored(text), Fallback()) << text.substr(0, 60);
        EXPECT_EQ(SideText(), text) << text.substr(0, 60);
        const std::string log = Engine::Log::EndCapture();
        EXPECT_NE(log.find("[ PROFILER ][Profile.Profiler] The stored UserData cannot be read"), std::string::npos)
            << log;
    }
}

TEST_F(UserDataTest, AbsentOrNullTextIsTheFallbackWithoutAnyFuss) {
    EXPECT_EQ(profiler.GetUserData("UserData", Fallback()), Fallback());
    EXPECT_EQ(ReadStored("null"), Fallback());
    EXPECT_FALSE(SideText().has_value());
}

TEST_F(UserDataTest, RandomlyDamagedTextNeverBreaksTheReader) {
    std::mt19937 rng(20240611);
    const std::string fresh(kFreshText);
    const std::string bytes = "{}[]\":,0123456789-.eE truefalsn\\\xff\x01";
    for (int i = 0; i < 3000; ++i) {
        std::string text = fresh;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[at] = bytes[rng() % bytes.size()];
                    break;
                case 1:
                    text.erase(at, 1 + rng() % 8);
                    break;
                default:
                    text = text.substr(0, at) + bytes[rng() % bytes.size()] + text.substr(at);
                    break;
            }
            if (text.empty()) text.push_back('{');
        }
        store->DeleteKey("_tamberlok_.UserData.unreadable");
        const UserData read = ReadStored(text);
        const auto parsed = Engine::JsonValue::Parse(text);
        if (parsed && parsed->IsObject()) {
            EXPECT_FALSE(SideText().has_value()) << text;
            EXPECT_EQ(ToJson(read).Dump(), ToJson(FromJson(*parsed, UserData(true))).Dump()) << text;
        } else {
            EXPECT_EQ(read, Fallback()) << text;
            EXPECT_EQ(SideText(), text);
        }
    }
}

}  // namespace
