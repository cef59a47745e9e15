#include <cmath>
#include <set>

#include "ArenaFixture.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/templates/TemplateLibrary.h"
#include "waves/EnemyConfig.h"

namespace {

using ArenaTesting::ArenaRig;
using ArenaTesting::PlacedOf;
using ArenaTesting::Placement;

bool SamePlace(const Engine::Vector3& a, const Engine::Vector3& b) { return (a - b).Magnitude() < 1e-3F; }

// The spot nodes of one kind, in template order.
std::vector<Engine::GameObject*> Spots(Arena::MapInitManager& map, const char* kind) {
    std::vector<Engine::GameObject*> out;
    for (Engine::Transform* t : map.transform().Find(std::string("Spots/") + kind)->Children())
        out.push_back(&t->Owner());
    return out;
}

// Index of the spot that `placed` stands on, or -1.
int SpotIndex(const std::vector<Engine::GameObject*>& spots, const Engine::GameObject& placed) {
    for (std::size_t i = 0; i < spots.size(); ++i) {
        if (SamePlace(spots[i]->Transform().Position(), placed.Transform().Position())) return static_cast<int>(i);
    }
    return -1;
}

TEST(MapInitManager, EveryMapPlacesCountsWithinTheirRangesOnDistinctSpots) {
    struct Range {
        const char* kind;
        std::vector<Engine::GameObject*> Placement::*list;
        std::size_t min, max;
    };
    const std::vector<Range> ranges = {
        {"bridges", &Placement::Bridges, 2, 4},
        {"main houses", &Placement::MainHouses, 3, 4},
        {"other houses", &Placement::OtherHouses, 0, 1},
        {"props", &Placement::Props, 6, 8},
    };
    Engine::Random::Seed(20240611);
    ArenaRig rig;
    std::vector<std::set<std::size_t>> seen(ranges.size());
    for (int build = 0; build < 24; ++build) {
        Arena::MapInitManager& map = rig.MakeMap();
        rig.Frames(1);
        const Placement p = PlacedOf(map);
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            const std::size_t n = (p.*ranges[r].list).size();
            EXPECT_GE(n, ranges[r].min) << ranges[r].kind << " in build " << build;
            EXPECT_LE(n, ranges[r].max) << ranges[r].kind << " in build " << build;
            seen[r].insert(n);
        }
        EXPECT_EQ(p.MainHouses.size() + p.OtherHouses.size(), 4U) << "every house spot is filled";
        EXPECT_EQ(map.LevelObjects()->Transform().Children().size(), map.ObjectsPool().size());

        const auto bridgeSpots = Spots(map, "Bridges");
        std::set<int> usedBridges;
        for (Engine::GameObject* b : p.Bridges) {
            const int i = SpotIndex(bridgeSpots, *b);
            ASSERT_GE(i, 0);
            usedBridges.insert(i);
            EXPECT_LT(Engine::Quaternion::Angle(b->Transform().Rotation(), bridgeSpots[i]->Transform().Rotation()),
                      0.01F);
        }
        EXPECT_EQ(usedBridges.size(), p.Bridges.size()) << "two bridges on one spot";

        const auto propSpots = Spots(map, "Props");
        std::set<int> usedProps;
        for (Engine::GameObject* o : p.Props) {
            const int i = SpotIndex(propSpots, *o);
            ASSERT_GE(i, 0) << o->Name();
            usedProps.insert(i);
            const Engine::Vector3 f = o->Transform().Forward();
            EXPECT_NEAR(std::fabs(f.x) + std::fabs(f.z), 1.0F, 1e-4F) << "turned by a multiple of 90 degrees";
            EXPECT_NEAR(f.y, 0.0F, 1e-4F);
        }
        EXPECT_EQ(usedProps.size(), p.Props.size()) << "two props on one spot";

        rig.World().Destroy(map.gameObject());
        rig.Frames(1);
    }
    // Over two dozen maps every count of the ranges turns up.
    EXPECT_EQ(seen[0], (std::set<std::size_t>{2, 3, 4}));
    EXPECT_EQ(seen[1], (std::set<std::size_t>{3, 4}));
    EXPECT_EQ(seen[3], (std::set<std::size_t>{6, 7, 8}));
}

// What a built map looks like: which spots hold what, and how the props are turned.
std::string Signature(const Arena::MapInitManager& map) {
    std::string s;
    for (const Engine::ObjectHandle& h : map.ObjectsPool()) {
        const Engine::GameObject* o = h.Get();
        const Engine::Vector3 p = o->Transform().Position();
        const Engine::Vector3 f = o->Transform().Forward();
        s += o->Name() + "@" + std::to_string(std::lround(p.x * 10)) + "," + std::to_string(std::lround(p.z * 10)) +
             "/" + std::to_string(std::lround(f.x)) + std::to_string(std::lround(f.z)) + ";";
    }
    return s;
}

TEST(MapInitManager, TwoMapsBuiltOneAfterAnotherDiffer) {
    for (const std::uint64_t seed : {1ULL, 77ULL, 4096ULL}) {
        Engine::Random::Seed(seed);
        ArenaRig rig;
        Arena::MapInitManager& first = rig.MakeMap();
        rig.Frames(1);
        const std::string a = Signature(first);
        rig.World().Destroy(first.gameObject());
        rig.Frames(1);
        Arena::MapInitManager& second = rig.MakeMap();
        rig.Frames(1);
        const std::string b = Signature(second);
        EXPECT_FALSE(a.empty());
        EXPECT_NE(a, b) << "seed " << seed;
    }
}

TEST(MapInitManager, PublishesSpawnPointsOverBothBanksBeforeItsFirstFrame) {
    ArenaRig rig;
    Opponents::EnemyConfig::SpawnPoints.reset();
    Arena::MapInitManager& map = rig.MakeMap();
    ASSERT_TRUE(Opponents::EnemyConfig::SpawnPoints.has_value());
    const std::vector<Engine::Vector3>& points = *Opponents::EnemyConfig::SpawnPoints;
    const auto nodes = Spots(map, "EnemySpawns");
    ASSERT_EQ(points.size(), nodes.size());
    EXPECT_GE(points.size(), 44U);
    int west = 0;
    int east = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_TRUE(SamePlace(points[i], nodes[i]->Transform().Position())) << "in node order, index " << i;
        if (points[i].x < -1.0F) ++west;
        if (points[i].x > 6.5F) ++east;
    }
    EXPECT_EQ(west + east, static_cast<int>(points.size())) << "no spawn point in the river";
    EXPECT_GE(west, 20);
    EXPECT_GE(east, 20);
}

TEST(MapInitManager, EveryBuiltMapLetsTheCornerPathAndTheSpawnPointsBeWalked) {
    Engine::Random::Seed(99);
    ArenaRig rig;
    const std::vector<Engine::Vector3> corners = {{-6, 0, 30}, {11, 0, 30}, {11, 0, -12}, {-6, 0, -12}};
    std::vector<Engine::Vector3> path;
    for (int build = 0; build < 6; ++build) {
        Arena::MapInitManager& map = rig.MakeMap();
        rig.Frames(1);
        ASSERT_TRUE(rig.nav->HasMesh());
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Engine::Vector3 from = corners[i];
            const Engine::Vector3 to = corners[(i + 1) % corners.size()];
            ASSERT_TRUE(rig.nav->CalculatePath(from, to, path)) << "corner " << i;
            EXPECT_LT((path.back() - to).Magnitude(), 0.6F) << "corner " << i << " to the next, build " << build;
        }
        Engine::Vector3 on;
        for (const Engine::Vector3& p : *Opponents::EnemyConfig::SpawnPoints) {
            EXPECT_TRUE(rig.nav->SamplePosition(p, 0.6F, on)) << p.x << ", " << p.z;
            ASSERT_TRUE(rig.nav->CalculatePath(corners[0], p, path));
            EXPECT_LT((path.back() - p).Magnitude(), 0.8F) << "spawn point " << p.x << ", " << p.z << " cut off";
        }
        rig.World().Destroy(map.gameObject());
        rig.Frames(1);
    }
}

TEST(MapInitManager, StartsTheMusicAndDestroyMapClearsWhatItPlaced) {
    ArenaRig rig;
    Arena::MapInitManager& map = rig.MakeMap();
    rig.Frames(1);
    EXPECT_EQ(rig.sounds, std::vector<Core::SfxType>{Core::SfxType::BGmusic});
    std::vector<Engine::ObjectHandle> placed = map.ObjectsPool();
    ASSERT_FALSE(placed.empty());
    map.DestroyMap();
    EXPECT_TRUE(map.ObjectsPool().empty());
    rig.Frames(1);
    for (const Engine::ObjectHandle& h : placed) EXPECT_EQ(h.Get(), nullptr);
    EXPECT_TRUE(map.LevelObjects()->Transform().Children().empty());
    EXPECT_TRUE(rig.nav->HasMesh()) << "the banks stay walkable";
    map.PlaceBridges(true);
    map.PlaceHouses(true);
    map.PlaceRandomObjects(true);
    EXPECT_TRUE(map.ObjectsPool().empty()) << "a restart places nothing";
}

TEST(MapInitManager, FactoryPutsTheMapUnderTheLevelBuilderKeepingItsPlace) {
    ArenaRig rig;
    Engine::GameObject& builder = rig.World().CreateObject("LevelBuilder");
    builder.Transform().SetPosition({3, 1, -2});
    auto templates = std::make_shared<Engine::TemplateFactory<Arena::MapInitManager>>(
        rig.runtime.Templates(), "ArenaMap", rig.runtime.AppScope());
    rig.runtime.AppScope().BindInstance(templates);
    Arena::MapInitManager::Factory factory;
    factory.Construct(*templates, rig.World());
    Arena::MapInitManager* map = factory.Create();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->transform().Parent(), &builder.Transform());
    EXPECT_TRUE(SamePlace(map->transform().Position(), {0, 0, 0}));
}

TEST(MapInitManager, MapTemplatesLackingSpotsOrTemplatesAreRefused) {
    struct Case {
        const char* name;
        const char* change;  // replaces the bridge spot list of a valid template
        const char* message;
    };
    const std::vector<Case> cases = {
        {"three bridge spots", R"("children": [{"name": "A"}, {"name": "B"}, {"name": "C"}])", "bridgePoints"},
        {"no bridge spots", R"("children": [])", "bridgePoints"},
        {"four bridge spots", R"("children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}])", nullptr},
    };
    for (const Case& c : cases) {
        ArenaRig rig;
        std::string four = R"("children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}])";
        std::string eight = R"("children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"},
                                            {"name": "E"}, {"name": "F"}, {"name": "G"}, {"name": "H"}])";
        std::string text = std::string(R"({"components": [{"type": "NavMeshSurface"}, {"type": "MapInitManager",
            "speedUp": "SpeedUp", "shield": "Shield", "levelObjects": "L", "objBridge": "ArenaBridge",
            "objHouse": "ArenaHouse", "objHouseRandom": ["ArenaHouseBarn"], "randomObjects": ["ArenaRock"],
            "bridgePoints": "B", "housePoints": "H", "randomPoints": "P", "enemySpawnPoints": "S"}],
            "children": [{"name": "L"}, {"name": "B", )") +
                           c.change + R"(}, {"name": "H", )" + four + R"(}, {"name": "P", )" + eight +
                           R"(}, {"name": "S", )" + four + "}]}";
        rig.runtime.Templates().AddFromText("BadMap", text);
        try {
            (void)rig.runtime.Templates().Instantiate("BadMap", {.injector = &rig.runtime.AppScope()});
            EXPECT_EQ(c.message, nullptr) << c.name << ": accepted";
        } catch (const Engine::AssetError& e) {
            ASSERT_NE(c.message, nullptr) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
