#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/StaticConfig.h"
#include "enemies/EnemyManager.h"
#include "match/PlayerScoreModel.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "waves/EnemyConfig.h"

namespace {

using Engine::Vector3;
using Opponents::EnemyManager;

// An opponent that only records what the manager hands it.
class RecordingEnemy : public Engine::Component, public Opponents::ISimpleEnemy {
public:
    [[nodiscard]] bool IsLookRanged() const override { return false; }
    [[nodiscard]] bool IsStatic() const override { return false; }
    [[nodiscard]] Engine::GameObject* SceneObject() const override {
        return &const_cast<RecordingEnemy*>(this)->gameObject();
    }
    [[nodiscard]] const Opponents::EnemyParams& GetParameters() const override { return Params; }
    void Initialize(const Opponents::EnemyParams& param, const Opponents::EnemyActions&) override { Params = param; }
    void Spawn(Vector3 pos, const std::vector<Vector3>& travel) override {
        At = pos;
        Travel = travel;
    }
    void Kill() override {
        ++Kills;
        GetWorld().Destroy(gameObject());
    }
    Opponents::EnemyParams Params;
    Vector3 At;
    std::vector<Vector3> Travel;
    inline static int Kills = 0;
};

class EnemyManagerTest : public ::testing::Test {
protected:
    EnemyManagerTest() : runtime(Engine::RuntimeOptions{}, std::make_unique<Engine::VirtualClock>()) {
        manager.Construct(bus, score, runtime.GetWorld());
        std::vector<Vector3> points;
        for (int i = 0; i < 48; ++i) points.push_back({static_cast<float>(i), 0, 0});
        Opponents::EnemyConfig::SpawnPoints = points;
        RecordingEnemy::Kills = 0;
    }
    ~EnemyManagerTest() override { Opponents::EnemyConfig::SpawnPoints.reset(); }

    Opponents::IEnemyManager::EnemyMaker Maker() {
        return [this]() -> Opponents::ISimpleEnemy* {
            auto& e = runtime.GetWorld().CreateObject("Enemy").AddComponent<RecordingEnemy>();
            made.push_back(&e);
            return &e;
        };
    }

    Engine::Runtime runtime;
    Engine::SignalBus bus;
    Match::PlayerScoreModel score;
    EnemyManager manager;
    std::vector<RecordingEnemy*> made;
};

TEST_F(EnemyManagerTest, StageOneMakesFortyEnemiesInKindOrder) {
    manager.AddItem(Maker(), 1, false, 0, {}, {});
    ASSERT_EQ(made.size(), 40U);
    std::set<float> spots;
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& p = made[i]->Params;
        ASSERT_EQ(p.size(), 4U);
        const int kind = static_cast<int>(i / 8);
        EXPECT_EQ(std::get<int>(p[0]), kind);
        EXPECT_FLOAT_EQ(std::get<float>(p[1]), 1.0F);
        EXPECT_EQ(std::get<bool>(p[2]), kind == 1 || kind == 4);
        EXPECT_FLOAT_EQ(std::get<float>(p[3]), kind == 4 ? 10.0F : 5.0F);
        spots.insert(made[i]->At.x);
        auto corners = made[i]->Travel;
        auto expected = Opponents::EnemyConfig::EnemyPathsConfig::Enemies().front().TravelPoints;
        auto less = [](Vector3 a, Vector3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; };
        std::sort(corners.begin(), corners.end(), less);
        std::sort(expected.begin(), expected.end(), less);
        ASSERT_EQ(corners.size(), 4U);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(corners[k].x, expected[k].x);
    }
    EXPECT_EQ(spots.size(), 40U) << "each on its own spawn point";
    EXPECT_EQ(manager.Pool().size(), 40U);
}

TEST_F(EnemyManagerTest, BotsTakeTheirIndexColourAndAName) {
    struct Case {
        int index;
        int r, g, b;
    };
    const Case cases[] = {{0, 32, 114, 102}, {1, 60, 26, 149}, {2, 151, 46, 26}, {3, 136, 26, 149}, {4, 255, 255, 255}};
    manager.AddItem(Maker(), 1, true, 5, {}, {});
    ASSERT_EQ(made.size(), 5U);
    const auto botnames = EnemyManager::SplitNames(Core::StaticConfig::BOTNAMES);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const auto& p = made[static_cast<std::size_t>(c.index)]->Params;
        ASSERT_EQ(p.size(), 3U);
        EXPECT_EQ(std::get<int>(p[0]), c.index);
        EXPECT_NE(std::find(botnames.begin(), botnames.end(), std::get<std::string>(p[1])), botnames.end());
        const Engine::Color col = std::get<Engine::Color>(p[2]);
        EXPECT_FLOAT_EQ(col.r, static_cast<float>(c.r) / 255.0F);
        EXPECT_FLOAT_EQ(col.g, static_cast<float>(c.g) / 255.0F);
        EXPECT_FLOAT_EQ(col.b, static_cast<float>(c.b) / 255.0F);
        EXPECT_FLOAT_EQ(col.a, 1.0F);
    }
}

TEST_F(EnemyManagerTest, OnlineBotsAreNamedFromTheNicknames) {
    const auto nicknames = EnemyManager::SplitNames(Core::StaticConfig::NICKNAMES);
    EXPECT_EQ(nicknames.size(), 567U);
    EXPECT_EQ(EnemyManager::SplitNames(Core::StaticConfig::BOTNAMES).size(), 10U);
    EXPECT_EQ(nicknames[7].front(), ' ') << "entries keep the blank after their comma";
    score.Online().SetValue(true);
    manager.AddItem(Maker(), 1, true, 4, {}, {});
    ASSERT_EQ(made.size(), 4U);
    for (RecordingEnemy* bot : made) {
        const std::string& name = std::get<std::string>(bot->Params[1]);
        EXPECT_NE(std::find(nicknames.begin(), nicknames.end(), name), nicknames.end()) << name;
    }
}

TEST_F(EnemyManagerTest, CreatesNothingWithoutAMapOrPlayersOrOpponents) {
    struct Case {
        const char* what;
        bool noMap;
        bool player;
        int count;
        bool opponents;
    };
    const Case cases[] = {{"no bots asked", false, true, 0, true},
                          {"products that are not opponents", false, false, 0, false},
                          {"no map", true, false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.noMap) Opponents::EnemyConfig::SpawnPoints.reset();
        int calls = 0;
        Opponents::IEnemyManager::EnemyMaker maker = [&calls]() -> Opponents::ISimpleEnemy* {
            ++calls;
            return nullptr;
        };
        manager.AddItem(c.opponents ? Maker() : maker, 1, c.player, c.count, {}, {});
        EXPECT_TRUE(made.empty());
        EXPECT_TRUE(manager.Pool().empty());
        if (!c.opponents) {
            EXPECT_EQ(calls, 40) << "every product is asked for, then skipped";
        }
    }
}

TEST_F(EnemyManagerTest, UnknownStageFailsAndDestroyEnemyIsNotImplemented) {
    EXPECT_THROW(manager.AddItem(Maker(), 31, false, 0, {}, {}), std::exception);
    EXPECT_TRUE(manager.Pool().empty());
    RecordingEnemy probe;
    EXPECT_THROW(manager.DestroyEnemy(probe), std::logic_error);
}

TEST_F(EnemyManagerTest, DestroyAllKillsEachLivingOpponentOnce) {
    manager.AddItem(Maker(), 1, true, 4, {}, {});
    made[1]->Kill();
    runtime.Frame();  // destruction takes effect at the end of the frame
    EXPECT_EQ(RecordingEnemy::Kills, 1);
    manager.DestroyAllEnemies();
    EXPECT_EQ(RecordingEnemy::Kills, 4);
    runtime.Frame();
    manager.DestroyAllEnemies();
    EXPECT_EQ(RecordingEnemy::Kills, 4) << "the second call finds them all gone";
    EXPECT_EQ(manager.Pool().size(), 4U);
}

TEST_F(EnemyManagerTest, ReinstallTakesTheEnemiesNode) {
    Engine::GameObject& node = runtime.GetWorld().CreateObject("Enemies");
    manager.Reinstall();
    EXPECT_EQ(Opponents::EnemyConfig::EnemiesParent.Get(), &node);
    runtime.GetWorld().Destroy(node);
    runtime.Frame();
    manager.Reinstall();  // not found: the old value stays (and reads as gone)
    EXPECT_EQ(Opponents::EnemyConfig::EnemiesParent.Get(), nullptr);
}

TEST(EnemyManagerOrder, SameSeedSameOrderAndEveryElementKept) {
    const std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto a = EnemyManager::RandomOrder(items, 1234);
    EXPECT_EQ(a, EnemyManager::RandomOrder(items, 1234)) << "orders drawn in the same millisecond come out alike";
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, items);
    bool differs = false;
    for (std::uint64_t seed = 1; seed < 20 && !differs; ++seed) differs = EnemyManager::RandomOrder(items, seed) != a;
    EXPECT_TRUE(differs);
    EXPECT_TRUE(EnemyManager::RandomOrder(std::vector<int>{}, 5).empty());
}

}  // namespace
