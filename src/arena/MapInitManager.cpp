#include "arena/MapInitManager.h"

#include <algorithm>
#include <filesystem>

#include "arena/SpotShuffle.h"
#include "core/GDebug.h"
#include "core/Signals.h"
#include "platform/base/Errors.h"
#include "platform/base/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Timers.h"
#include "player/DropPoint.h"
#include "player/WeaponTrigger.h"
#include "waves/EnemyConfig.h"

namespace Arena {

namespace {

constexpr int kMinBridges = 2;
constexpr int kMaxBridges = 4;
constexpr int kMinMainHouses = 3;
constexpr int kMaxMainHouses = 4;
constexpr int kMinProps = 6;
constexpr int kMaxProps = 8;
constexpr std::size_t kBridgeSpots = 4;
constexpr std::size_t kHouseSpots = 4;
constexpr std::size_t kPropSpots = 8;
constexpr std::string_view kLogCategory = "[ MAP ]";

// Paths name nodes below the map's own object, wherever the map sits in the tree being built.
Engine::GameObject* NodeAt(Engine::GameObject& map, const std::string& path) {
    if (path.empty()) return &map;
    Engine::Transform* t = map.Transform().Find(path);
    return t != nullptr ? &t->Owner() : nullptr;
}

std::vector<Engine::ObjectHandle> SpotsUnder(Engine::GameObject& map, const std::string& path, std::string_view field,
                                             std::size_t atLeast) {
    Engine::GameObject* parent = NodeAt(map, path);
    if (parent == nullptr)
        throw Engine::AssetError(std::string(field) + ": no node '" + path + "' in the map template");
    std::vector<Engine::ObjectHandle> spots;
    for (const Engine::Transform* child : parent->Transform().Children()) spots.push_back(child->Owner().Handle());
    if (spots.size() < atLeast) {
        throw Engine::AssetError(std::string(field) + ": '" + path + "' holds " + std::to_string(spots.size()) +
                                 " spots, the map needs at least " + std::to_string(atLeast));
    }
    return spots;
}

void RequireTemplate(const Engine::TemplateLibrary& library, const std::string& name, std::string_view field) {
    if (name.empty() || !library.Has(name)) {
        throw Engine::AssetError(std::string(field) + ": object template '" + name + "' not found");
    }
}

void RequireTemplates(const Engine::TemplateLibrary& library, const std::vector<std::string>& names,
                      std::string_view field) {
    if (names.empty()) throw Engine::AssetError(std::string(field) + ": needs at least one object template");
    for (const std::string& n : names) RequireTemplate(library, n, field);
}

}  // namespace

void MapInitManager::Def::Read(const Engine::FieldReader& r) {
    r.Read("knifeConfig", KnifeConfig);
    r.Required("speedUp", SpeedUp);
    r.Required("shield", Shield);
    r.Read("navigationMesh", NavigationMesh);
    r.Required("levelObjects", LevelObjects);
    r.Required("objBridge", ObjBridge);
    r.Required("objHouse", ObjHouse);
    r.Required("objHouseRandom", ObjHouseRandom);
    r.Required("randomObjects", RandomObjects);
    r.Required("bridgePoints", BridgePoints);
    r.Required("housePoints", HousePoints);
    r.Required("randomPoints", RandomPoints);
    r.Required("enemySpawnPoints", EnemySpawnPoints);
}

void MapInitManager::Configure(const Def& d, Engine::TemplateContext& context) {
    const Engine::TemplateLibrary& library = context.Library();
    RequireTemplate(library, d.SpeedUp, "speedUp");
    RequireTemplate(library, d.Shield, "shield");
    RequireTemplate(library, d.ObjBridge, "objBridge");
    RequireTemplate(library, d.ObjHouse, "objHouse");
    RequireTemplates(library, d.ObjHouseRandom, "objHouseRandom");
    RequireTemplates(library, d.RandomObjects, "randomObjects");
    _knifeConfigFile = d.KnifeConfig;
    _speedUp = d.SpeedUp;
    _shield = d.Shield;
    _objBridge = d.ObjBridge;
    _objHouse = d.ObjHouse;
    _objHouseRandom = d.ObjHouseRandom;
    _randomObjects = d.RandomObjects;

    Engine::GameObject& map = gameObject();
    Engine::GameObject* nav = NodeAt(map, d.NavigationMesh);
    _navigationMesh = nav != nullptr ? nav->GetComponent<Engine::NavMeshSurface>() : nullptr;
    if (_navigationMesh == nullptr) {
        throw Engine::AssetError("navigationMesh: no NavMeshSurface on node '" + d.NavigationMesh + "'");
    }
    Engine::GameObject* level = NodeAt(map, d.LevelObjects);
    if (level == nullptr)
        throw Engine::AssetError("levelObjects: no node '" + d.LevelObjects + "' in the map template");
    levelObjects = level->Handle();
    _bridgePoints = SpotsUnder(map, d.BridgePoints, "bridgePoints", kBridgeSpots);
    _housePoints = SpotsUnder(map, d.HousePoints, "housePoints", kHouseSpots);
    _randomPoints = SpotsUnder(map, d.RandomPoints, "randomPoints", kPropSpots);
    _enemySpawnPoints = SpotsUnder(map, d.EnemySpawnPoints, "enemySpawnPoints", 1);
}

void MapInitManager::Construct(Engine::SignalBus& bus, Engine::Timers& timers, Engine::TemplateLibrary& library,
                               Engine::Runtime* runtime, Player::WeaponConfig* knifeConfig) {
    _bus = &bus;
    _timers = &timers;
    _library = &library;
    _runtime = runtime;
    if (knifeConfig != nullptr) _knifeConfig = *knifeConfig;
}

void MapInitManager::Awake() {
    std::vector<Engine::Vector3> points;
    points.reserve(_enemySpawnPoints.size());
    for (const Engine::ObjectHandle& spot : _enemySpawnPoints) {
        if (Engine::GameObject* o = spot.Get()) points.push_back(o->Transform().Position());
    }
    Opponents::EnemyConfig::SpawnPoints = std::move(points);
}

void MapInitManager::Start() {
    // The power-ups that fall later have their tag lists from the start.
    GetWorld().DeclareTag("SpeedUp");
    GetWorld().DeclareTag("Shield");
    PlaceBridges(false);
    PlaceHouses(false);
    PlaceRandomObjects(false);
    RebuildNavigation();
    if (_bus == nullptr) return;
    _bus->Fire(Signals::OnSfxAudioPlay{Core::SfxType::BGmusic});
    _rainSubscription = _bus->Connect<Signals::OnPlayerInitiatedSignal>(
        [this](const Signals::OnPlayerInitiatedSignal&) { KnivesRain(); });
}

void MapInitManager::OnDestroy() { _rainSubscription.Reset(); }

Engine::GameObject& MapInitManager::Place(const std::string& templateName) {
    Engine::GameObject& placed = _library->Instantiate(templateName, {.parent = levelObjects.Get()});
    _objectsPool.push_back(placed.Handle());
    return placed;
}

void MapInitManager::PlaceBridges(bool restart) {
    if (restart) return;
    const int n = Engine::Random::Range(kMinBridges, kMaxBridges + 1);
    const std::vector<std::size_t> order = ShuffledOrder(_bridgePoints.size(), Engine::Random::ClockSeed());
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* spot = _bridgePoints[order[static_cast<std::size_t>(i)]].Get();
        if (spot == nullptr) continue;
        Engine::GameObject& bridge = Place(_objBridge);
        bridge.Transform().SetPositionAndRotation(spot->Transform().Position(), spot->Transform().Rotation());
    }
}

void MapInitManager::PlaceHouses(bool restart) {
    if (restart) return;
    const int n = Engine::Random::Range(kMinMainHouses, kMaxMainHouses + 1);
    const std::vector<std::size_t> order = ShuffledOrder(_housePoints.size(), Engine::Random::ClockSeed());
    for (std::size_t i = 0; i < order.size(); ++i) {
        Engine::GameObject* spot = _housePoints[order[i]].Get();
        if (spot == nullptr) continue;
        const bool main = static_cast<int>(i) < n;
        const std::string& name = main ? _objHouse
                                       : _objHouseRandom[static_cast<std::size_t>(
                                             Engine::Random::Range(0, static_cast<int>(_objHouseRandom.size())))];
        Engine::GameObject& house = Place(name);
        house.Transform().SetPositionAndRotation(spot->Transform().Position(), spot->Transform().Rotation());
    }
}

void MapInitManager::PlaceRandomObjects(bool restart) {
    if (restart) return;
    const int n = Engine::Random::Range(kMinProps, kMaxProps + 1);
    const std::vector<std::size_t> order = ShuffledOrder(_randomPoints.size(), Engine::Random::ClockSeed());
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* spot = _randomPoints[order[static_cast<std::size_t>(i)]].Get();
        if (spot == nullptr) continue;
        const std::string& name =
            _randomObjects[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_randomObjects.size())))];
        Engine::GameObject& prop = Place(name);
        prop.Transform().SetPosition(spot->Transform().Position());
        // Turns 0..3 stand for 90, 180, 270 and 0 degrees about the vertical.
        const int turn = Engine::Random::Range(0, 4);
        const float yaw = static_cast<float>(((turn + 1) % 4) * 90);
        prop.Transform().SetRotation(Engine::Quaternion::Euler({0.0F, yaw, 0.0F}));
    }
}

void MapInitManager::RebuildNavigation() {
    if (_navigationMesh != nullptr && !_navigationMesh->BuildNavMesh()) {
        Core::GDebug::LogWarning("the walkable mesh is empty", this, kLogCategory);
    }
}

void MapInitManager::KnivesRain() {
    if (_timers == nullptr) return;
    BindToLifetime(_timers->Interval(kKnifeRainPeriod).Subscribe([this](const std::int64_t&) { DropKnives(); }));
    BindToLifetime(_timers->Interval(kPowerUpPeriod).Subscribe([this](const std::int64_t&) { DropPowerUp(); }));
}

bool MapInitManager::KnifeListReady() {
    if (_knifeConfig) return true;
    if (_knifeConfigMissing) return false;
    const std::string assets = _runtime != nullptr ? _runtime->Options().assetsDir : std::string("assets");
    const std::string file = (std::filesystem::path(assets) / _knifeConfigFile).string();
    try {
        _knifeConfig = Player::WeaponConfig::Load(file);
    } catch (const std::exception& e) {
        _knifeConfigMissing = true;
        Core::GDebug::LogError(std::string("no knife rain: ") + e.what(), this, kLogCategory);
        return false;
    }
    return true;
}

void MapInitManager::ReservePools(double matchSeconds, int ringKnives, int pathWalkers) {
    if (_library == nullptr) return;
    const auto rainKnives = static_cast<int>(matchSeconds / kKnifeRainPeriod) * kKnivesPerDrop;
    const auto knives = static_cast<std::size_t>(std::max(0, ringKnives + pathWalkers + rainKnives));
    if (KnifeListReady()) {
        // Every knife template has the same tree, so they share one pool of that size.
        for (const std::string& knife : _knifeConfig->Weapons) _library->Pool(knife, knives);
    }
    const auto powerUps = static_cast<std::size_t>(matchSeconds / kPowerUpPeriod);
    _library->Pool(_shield, powerUps);
    _library->Pool(_speedUp, powerUps);
}

void MapInitManager::DropKnives() {
    if (!KnifeListReady()) return;
    const std::vector<std::string>& weapons = _knifeConfig->Weapons;
    for (int i = 0; i < kKnivesPerDrop; ++i) {
        const int index =
            Engine::Random::Range(Player::WeaponConfig::kFirstRainKnife, Player::WeaponConfig::kLastRainKnife + 1);
        if (index >= static_cast<int>(weapons.size())) continue;
        Engine::GameObject& knife = _library->Instantiate(weapons[static_cast<std::size_t>(index)]);
        if (auto* trigger = knife.GetComponent<Player::WeaponTrigger>()) trigger->SetSpawnDown();
        knife.Transform().SetPosition(Player::RandomDropPoint());
    }
}

void MapInitManager::DropPowerUp() {
    const std::string& name = Engine::Random::Range(0, 2) == 1 ? _shield : _speedUp;
    Engine::GameObject& powerUp = _library->Instantiate(name);
    powerUp.Transform().SetPosition(Player::RandomDropPoint());
}

void MapInitManager::DestroyMap() {
    for (const Engine::ObjectHandle& placed : _objectsPool) {
        Engine::GameObject* o = placed.Get();
        if (o == nullptr) continue;
        // Inactive at once, so that the rebuild below no longer sees it.
        o->SetActive(false);
        GetWorld().Destroy(*o);
    }
    _objectsPool = {};
    PlaceRandomObjects(true);
    RebuildNavigation();
}

void MapInitManager::Factory::Construct(Engine::TemplateFactory<MapInitManager>& templates, Engine::World& world) {
    _templates = &templates;
    _world = &world;
}

MapInitManager* MapInitManager::Factory::Create() {
    MapInitManager* map = _templates->Create();
    if (Engine::GameObject* builder = _world->Find("LevelBuilder")) {
        map->transform().SetParent(&builder->Transform(), true);
    }
    return map;
}

}  // namespace Arena
