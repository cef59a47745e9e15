#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/templates/FieldReader.h"
#include "waves/EnemyConfig.h"
#include "waves/EnemyTypes.h"
#include "waves/WaveConfig.h"

namespace {

using Opponents::EnemyAttackType;
using Opponents::WaveConfig;

TEST(WaveConfig, TheStageLookupTakesTheFirstRowServingTheStage) {
    const auto& waves = WaveConfig::Waves();
    ASSERT_EQ(waves.size(), 7U);
    struct Case {
        int stage;
        int row;  // index into the table, -1 for none
    };
    const std::vector<Case> cases = {{1, 0},  {2, 0},  {3, 0},  {4, 1},  {10, 2},  {11, 3},
                                     {24, 5}, {25, 6}, {30, 6}, {0, -1}, {31, -1}, {-1, -1}};
    for (const Case& c : cases) {
        const Opponents::EnemyWave* row = WaveConfig::FindWave(c.stage);
        if (c.row < 0) {
            EXPECT_EQ(row, nullptr) << "stage " << c.stage;
            EXPECT_THROW((void)WaveConfig::WaveFor(c.stage), Engine::ArgumentError) << "stage " << c.stage;
        } else {
            EXPECT_EQ(row, &waves[static_cast<std::size_t>(c.row)]) << "stage " << c.stage;
            EXPECT_EQ(&WaveConfig::WaveFor(c.stage), row);
        }
    }
    try {
        (void)WaveConfig::WaveFor(31);
    } catch (const Engine::ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("stage 31"), std::string::npos) << e.what();
    }
}

TEST(WaveConfig, EveryStageFromOneToThirtyBelongsToExactlyOneRow) {
    for (int stage = 1; stage <= 30; ++stage) {
        int rows = 0;
        for (const auto& row : WaveConfig::Waves()) rows += row.Serves(stage) ? 1 : 0;
        EXPECT_EQ(rows, 1) << "stage " << stage;
    }
}

TEST(WaveConfig, EveryRowMakesFortyEnemiesInKindOrderWithAKillTargetOfTwenty) {
    const std::vector<Opponents::EnemyStats> expected = {
        {EnemyAttackType::Katana, 8, 1.0F, false, 5.0F},   {EnemyAttackType::Knife, 8, 1.0F, true, 5.0F},
        {EnemyAttackType::Kosa, 8, 1.0F, false, 5.0F},     {EnemyAttackType::Sword, 8, 1.0F, false, 5.0F},
        {EnemyAttackType::Tomohawk, 8, 1.0F, true, 10.0F},
    };
    for (const auto& row : WaveConfig::Waves()) {
        std::vector<Opponents::EnemyStats> seen;
        int total = 0;
        for (const auto& [key, stats] : row.Enemies) {
            EXPECT_EQ(key, static_cast<int>(stats.Type));
            seen.push_back(stats);
            total += stats.Count;
        }
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(total, 40);
        EXPECT_EQ(row.EnemyCount, 20);
    }
    EXPECT_NE(&WaveConfig::Waves()[0].Enemies, &WaveConfig::Waves()[1].Enemies) << "each row has its own map";
}

TEST(EnemyConfig, ThePathTableIsOneRectangleOfFourCorners) {
    const auto& paths = Opponents::EnemyConfig::EnemyPathsConfig::Enemies();
    ASSERT_EQ(paths.size(), 1U);
    EXPECT_EQ(paths[0].Title, "MapTravaler");
    ASSERT_EQ(paths[0].TravelPoints.size(), 4U);
    EXPECT_EQ(paths[0].TravelPoints[0], (Engine::Vector3{-6.0F, 0.0F, 30.0F}));
    EXPECT_EQ(paths[0].TravelPoints[2], (Engine::Vector3{11.0F, 0.0F, -12.0F}));
    EXPECT_FLOAT_EQ(paths[0].TravelPoints[1].x - paths[0].TravelPoints[0].x, 17.0F);
    EXPECT_FLOAT_EQ(paths[0].TravelPoints[1].z - paths[0].TravelPoints[2].z, 42.0F);
    EXPECT_FALSE(Opponents::EnemyConfig::SpawnPoints.has_value()) << "none until a map is made";
    EXPECT_FALSE(Opponents::EnemyConfig::Player);
    EXPECT_EQ(Opponents::WaveConfig::WAVE_MANAGER, "[ WAVE MANAGER ]");
    EXPECT_EQ(Opponents::EnemyConfig::UI_MANAGER, "[ ENEMY MANAGER ]");
}

TEST(EnemyTypes, AnOutfitRowReadsFromDataAndRejectsUnknownKinds) {
    const auto doc = Engine::ParseJsonText(
        R"({"Title":"Red","Id":3,"OutfitColor":[1,0,0,1],"Hat":"HatA","Moustasche":"M1","WeaponObject":"KosaModel",)"
        R"("Weapon":"Kosa","AnimationFlag":"IsKosa"})",
        "outfit.json");
    Opponents::EnemyTypes row;
    row.Read(doc.Reader("outfit.json"));
    EXPECT_EQ(row.Title, "Red");
    EXPECT_EQ(row.Id, 3);
    EXPECT_EQ(row.OutfitColor, (Engine::Color{1.0F, 0.0F, 0.0F, 1.0F}));
    EXPECT_EQ(row.Hat, "HatA");
    EXPECT_EQ(row.Weapon, EnemyAttackType::Kosa);
    EXPECT_EQ(row.AnimationFlag, "IsKosa");

    const auto bad = Engine::ParseJsonText(R"({"Weapon":"Spoon"})", "bad.json");
    Opponents::EnemyTypes other;
    try {
        other.Read(bad.Reader("bad.json"));
        ADD_FAILURE() << "an unknown kind must be refused";
    } catch (const Engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Weapon"), std::string::npos) << e.what();
    }
}

}  // namespace
