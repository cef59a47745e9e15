// The control settings beside the profile: what each stored text loads as, what is logged,
// what is saved, and that the profile's own entries are neither changed nor lost for them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BootedProfile.h"
#include "ProfileTestDir.h"

namespace {

using Profile::ControlSettings;

// The control settings have a key of their own, which lets the tests write, delete or compare them
// apart from the two profile entries.
const std::string kControlsKey = "_tamberlok_.ControlSettings";
const std::string kUserDataKey = "_tamberlok_.UserData";
const std::string kLevelKey = "_tamberlok_.CurrentLevel";

// A fresh profile of a device with haptics, as it has always been stored.
const std::string kFreshProfileText =
    R"({"Coins":0,"Xp":0,"Level":1,"SelectedSkin":0,"NumOfPlays":0,"NickName":"Player",)"
    R"("Settings":{"Vibration":true,"Music":true,"SFX":true},"LevelScore":[{"ID":1,"Available":true,"Count":0}],)"
    R"("SkinsList":[{"ID":0,"Available":true,"Count":0}]})";
// A played profile: coins, experience, a bought skin, a nickname, switches off.
const std::string kPlayedProfileText =
    R"({"Coins":345,"Xp":40,"Level":3,"SelectedSkin":2,"NumOfPlays":7,"NickName":"Knifey",)"
    R"("Settings":{"Vibration":false,"Music":true,"SFX":false},"LevelScore":[{"ID":1,"Available":true,"Count":0}],)"
    R"("SkinsList":[{"ID":0,"Available":true,"Count":0},{"ID":2,"Available":true,"Count":0}]})";

// GoogleTest builds a new fixture for each test, so each starts with its own data folder and an
// empty log. State passes between a Prepare and a Booted, or between two Booteds, only through the
// store on disk.
struct ControlSettingsTest : ::testing::Test {
    using Booted = ProfileTesting::Booted;
    // Writes a played profile and `write`'s control settings entry to the store on disk.
    template <class Write>
    void Prepare(Write write) {
        // The store is local, so it is closed on return, before the test opens the same path again
        // through Booted.
        auto store = Engine::KeyValueStore::Open(dir.Store());
        store->SetString(kUserDataKey, kPlayedProfileText);
        store->SetInt(kLevelKey, 6);
        write(*store);
        // A failed ASSERT leaves only this helper; the calling test carries on and reports its own
        // failures as well.
        ASSERT_TRUE(store->Save());
    }
    // Taking the log also empties it, so in a loop each case sees only its own lines.
    static std::string Log() { return ProfileTesting::HapticsAndCapturedLog::Take(); }

    // Declared before dir, so the log is captured before the folder is made and until after it is
    // gone.
    ProfileTesting::HapticsAndCapturedLog surroundings;
    ProfileTesting::TempDataDir dir;
};

TEST_F(ControlSettingsTest, AStoreWithoutTheKeyLoadsTheDefaultsAndWritesNothing) {
    Prepare([](Engine::KeyValueStore&) {});
    Booted app(dir.Store());
    EXPECT_EQ(app.Controls().Settings(), (ControlSettings{20, true}));
    EXPECT_EQ(app.Manager().UserData().Coins, 345);
    // Loading defaults must not store them: neither the key nor a pending change may appear.
    EXPECT_FALSE(app.store->HasKey(kControlsKey));
    EXPECT_FALSE(app.store->HasPendingChanges());
    EXPECT_EQ(Log(), "");
}

// One stored text and its outcome. logged is matched as a part of the log, but when empty it
// demands that nothing at all was logged.
struct StoredCase {
    const char* what;
    std::string text;
    ControlSettings loads;
    const char* logged;  // a part of the warning, or empty for none
};

TEST_F(ControlSettingsTest, EachStoredTextLoadsAsItCanWithAWarningForWhatItCannotAndKeepsTheProfile) {
    // The two members are judged separately, so a bad one does not spoil the other: 41 is clamped
    // to 40 and 25.5 falls back to the default 20, and both rows keep their stored false for the
    // shake. 1e300 must become 40, so the range has to be applied before any conversion to int,
    // which would be undefined for such a value. Text that does not parse loses everything, even
    // the legible 30 of the torn row.
    const std::vector<StoredCase> cases = {
        {"both set", R"({"JoystickThreshold":33,"CameraShake":false})", {33, false}, ""},
        {"the range's ends", R"({"JoystickThreshold":10,"CameraShake":true})", {10, true}, ""},
        {"a whole number written with a point", R"({"JoystickThreshold":40.0})", {40, true}, ""},
        {"members missing", "{}", {20, true}, ""},
        {"members it does not know", R"({"JoystickThreshold":25,"Sensitivity":3})", {25, true}, ""},
        {"below the range",
         R"({"JoystickThreshold":5,"CameraShake":false})",
         {10, false},
         "JoystickThreshold 5 is outside 10 to 40; using 10"},
        {"negative", R"({"JoystickThreshold":-30})", {10, true}, "is outside 10 to 40; using 10"},
        {"above the range",
         R"({"JoystickThreshold":41,"CameraShake":false})",
         {40, false},
         "JoystickThreshold 41 is outside 10 to 40; using 40"},
        {"beyond any integer", R"({"JoystickThreshold":1e300})", {40, true}, "is outside 10 to 40; using 40"},
        {"a fraction",
         R"({"JoystickThreshold":25.5,"CameraShake":false})",
         {20, false},
         "JoystickThreshold 25.5 is not a whole number of pixels; using 20"},
        {"a threshold in text",
         R"({"JoystickThreshold":"30","CameraShake":false})",
         {20, false},
         "is not a whole number of pixels; using 20"},
        {"a threshold that is true", R"({"JoystickThreshold":true})", {20, true}, "is not a whole number"},
        {"a shake in text",
         R"({"JoystickThreshold":12,"CameraShake":"no"})",
         {12, true},
         "CameraShake \"no\" is not true or false; using true"},
        {"a shake that is a number",
         R"({"JoystickThreshold":12,"CameraShake":0})",
         {12, true},
         "CameraShake 0 is not true or false"},
        {"a shake that is null", R"({"CameraShake":null})", {20, true}, "CameraShake null is not true or false"},
        {"torn text", R"({"JoystickThreshold":30,"Camera)", {20, true}, "cannot be read"},
        {"not JSON", "threshold=30", {20, true}, "cannot be read"},
        {"empty text", "", {20, true}, "cannot be read"},
        {"an array", "[30,false]", {20, true}, "cannot be read (the text is not a JSON object)"},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round overwrites the entry in the same folder, so no case inherits the text of the
        // one before.
        Prepare([&c](Engine::KeyValueStore& s) { s.SetString(kControlsKey, c.text); });
        Booted app(dir.Store());
        EXPECT_EQ(app.Controls().Settings(), c.loads);
        // Kept in a variable because a second call to Log would return an empty string.
        const std::string log = Log();
        if (*c.logged == '\0') {
            EXPECT_EQ(log, "");
        } else {
            EXPECT_NE(log.find("[ PROFILER ][Profile.ControlSettingsManager] The stored ControlSettings"),
                      std::string::npos)
                << log;
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        // Nothing else is lost: the profile loads and its entries stay as they were.
        EXPECT_EQ(app.Manager().UserData().NickName, "Knifey");
        EXPECT_EQ(app.Manager().CurrentLevel(), 6);
        EXPECT_EQ(app.store->GetString(kUserDataKey), kPlayedProfileText);
        // The corrected values stay in memory: loading a bad entry warns about it but does not
        // rewrite it.
        EXPECT_FALSE(app.store->HasPendingChanges());
    }
}

TEST_F(ControlSettingsTest, AnEntryThatIsNotTextLoadsTheDefaults) {
    // 30 lies within the range, so loading 20 shows that the entry is refused for its type and not
    // for its value.
    for (const bool asInt : {true, false}) {
        Prepare([asInt](Engine::KeyValueStore& s) {
            if (asInt) {
                s.SetInt(kControlsKey, 30);
            } else {
                s.SetFloat(kControlsKey, 30.0F);
            }
        });
        Booted app(dir.Store());
        EXPECT_EQ(app.Controls().Settings(), (ControlSettings{20, true}));
        EXPECT_NE(Log().find("The stored ControlSettings is not text; using the default control settings"),
                  std::string::npos);
        EXPECT_EQ(app.Manager().UserData().Coins, 345);
    }
}

TEST_F(ControlSettingsTest, AChangeAppliesAtOnceIsWrittenWhenSavedAndIsWhatTheNextStartLoads) {
    {
        // The inner scope closes the first application and its store before the second opens the
        // same path, so the second can only know what was written to disk.
        Booted app(dir.Store());
        app.Controls().SetJoystickThreshold(35);
        app.Controls().SetCameraShake(false);
        EXPECT_EQ(app.Controls().Settings(), (ControlSettings{35, false}));
        // The setters change the settings in memory only; the key appears in the store with
        // SaveChanges.
        EXPECT_FALSE(app.store->HasKey(kControlsKey)) << "not yet saved";
        EXPECT_TRUE(app.Controls().SaveChanges());
        EXPECT_FALSE(app.store->HasPendingChanges()) << "written to the device";
    }
    Booted again(dir.Store());
    EXPECT_EQ(again.Controls().Settings(), (ControlSettings{35, false}));
    // Compares the exact text, so the order of the members and the absence of spaces are part of
    // the stored format.
    EXPECT_EQ(again.store->GetString(kControlsKey), R"({"JoystickThreshold":35,"CameraShake":false})");
    // The controls alone were written: no profile entry appeared for them.
    EXPECT_FALSE(again.store->HasKey(kUserDataKey));
    EXPECT_FALSE(again.store->HasKey(kLevelKey));
    // Covers both starts, the one with no entry and the one reading a saved entry: neither may
    // warn.
    EXPECT_EQ(Log(), "");
}

TEST_F(ControlSettingsTest, TheThresholdIsClampedIntoItsRangeAndSavingNoChangeWritesNothing) {
    Booted app(dir.Store());
    // Having nothing to save counts as success, so callers need not check for changes first.
    EXPECT_TRUE(app.Controls().SaveChanges());
    EXPECT_FALSE(app.store->HasKey(kControlsKey)) << "nothing changed since the start";
    // 99 is cut to 40, while 3 and -5 are raised to 10. The row with 27 has to stay last, because
    // the text saved after the loop expects it.
    for (const auto& [asked, kept] : std::vector<std::pair<int, int>>{{99, 40}, {3, 10}, {-5, 10}, {27, 27}}) {
        app.Controls().SetJoystickThreshold(asked);
        EXPECT_EQ(app.Controls().Settings().JoystickThreshold, kept) << asked;
    }
    EXPECT_TRUE(app.Controls().SaveChanges());
    EXPECT_EQ(app.store->GetString(kControlsKey), R"({"JoystickThreshold":27,"CameraShake":true})");
    // Setting the values it holds is no change: a second save writes nothing.
    app.store->DeleteKey(kControlsKey);
    // With the entry gone from the store, any write by the next SaveChanges would bring the key
    // back and be noticed.
    ASSERT_TRUE(app.store->Save());
    app.Controls().SetJoystickThreshold(27);
    app.Controls().SetCameraShake(true);
    EXPECT_TRUE(app.Controls().SaveChanges());
    EXPECT_FALSE(app.store->HasKey(kControlsKey));
}

TEST_F(ControlSettingsTest, TheProfilesStoredTextIsWhatItWasWithControlSettingsBesideIt) {
    {
        Booted app(dir.Store());
        app.Controls().SetJoystickThreshold(14);
        app.Controls().SetCameraShake(false);
        ASSERT_TRUE(app.Controls().SaveChanges());
        // Here the controls are saved before the profile, and in the next block after it, so
        // neither order may disturb the other's entry.
        ASSERT_TRUE(app.Manager().Save());
        EXPECT_EQ(app.store->GetString(kUserDataKey), kFreshProfileText);
        EXPECT_EQ(app.store->GetInt(kLevelKey), 1);
    }
    {
        // Sets the fields in which the played profile differs from the fresh one saved above, so
        // the stored text must match kPlayedProfileText to the character.
        Booted app(dir.Store());
        Profile::UserData& u = app.Manager().UserData();
        u.Coins = 345;
        u.Xp = 40;
        u.Level = 3;
        u.SelectedSkin = 2;
        u.NumOfPlays = 7;
        u.NickName = "Knifey";
        u.Settings = Profile::AppSettings{false, true, false};
        // The fresh profile already lists skin 0, so adding skin 2 gives the two entries of the
        // expected text.
        u.SkinsList.push_back({2, true, 0});
        ASSERT_TRUE(app.Manager().Save());
        app.Controls().SetJoystickThreshold(31);
        ASSERT_TRUE(app.Controls().SaveChanges());
        EXPECT_EQ(app.store->GetString(kUserDataKey), kPlayedProfileText);
    }
    // A third start reads both entries from disk, showing that the last save of the controls kept
    // the profile saved just before it.
    Booted again(dir.Store());
    EXPECT_EQ(again.store->GetString(kUserDataKey), kPlayedProfileText);
    EXPECT_EQ(again.Controls().Settings(), (ControlSettings{31, false}));
}

}  // namespace
