#pragma once
// The component on the arena map. On its first frame it scatters bridges, houses and props
// over the marked spots of the arena, rebuilds the walkable mesh over the result and, once a
// match has begun, keeps dropping knives and power-ups from the sky. The spawn points of the
// enemies are published as soon as the map is made.

#include <optional>
#include <string>
#include <vector>

#include "platform/di/SignalBus.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/templates/TemplateLibrary.h"
#include "player/WeaponConfig.h"

namespace Engine {
class GameObject;
class NavMeshSurface;
class Runtime;
class Timers;
class World;
}  // namespace Engine

namespace Arena {

class MapInitManager : public Engine::Component {
public:
    static constexpr int kKnivesPerDrop = 6;
    static constexpr double kKnifeRainPeriod = 10.0;
    static constexpr double kPowerUpPeriod = 5.0;

    struct Def {
        // The weapon configuration file, relative to the asset folder; used when the scope
        // holds no WeaponConfig.
        std::string KnifeConfig = "config/WeaponConfig.json";
        std::string SpeedUp;
        std::string Shield;
        std::string NavigationMesh;  // path of the node with the NavMeshSurface ("" = the map itself)
        std::string LevelObjects;
        std::string ObjBridge;
        std::string ObjHouse;
        std::vector<std::string> ObjHouseRandom;
        std::vector<std::string> RandomObjects;
        // Each is the path of a node whose children, in order, are the spots.
        std::string BridgePoints;
        std::string HousePoints;
        std::string RandomPoints;
        std::string EnemySpawnPoints;
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& d, Engine::TemplateContext& context);
    void Construct(Engine::SignalBus& bus, Engine::Timers& timers, Engine::TemplateLibrary& library,
                   Engine::Runtime* runtime, Player::WeaponConfig* knifeConfig);

    // Makes the map from its template under the object named "LevelBuilder".
    class Factory {
    public:
        void Construct(Engine::TemplateFactory<MapInitManager>& templates, Engine::World& world);
        MapInitManager* Create();

    private:
        Engine::TemplateFactory<MapInitManager>* _templates = nullptr;
        Engine::World* _world = nullptr;
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaceBridges(bool restart);
    void PlaceHouses(bool restart);
    void PlaceRandomObjects(bool restart);
    void KnivesRain();
    void DestroyMap();
    // Pools the knives and power-ups of a match of `matchSeconds` for as many as can exist at
    // once: the rings' `ringKnives` at the start, one more for each of the `pathWalkers`
    // (a killed one's weapon joins the killer's ring) and every knife the rain drops.
    void ReservePools(double matchSeconds, int ringKnives, int pathWalkers);

    // Replaces the knife list that feeds the rain (tests, tools).
    void SetKnifeConfig(Player::WeaponConfig config) { _knifeConfig = std::move(config); }
    [[nodiscard]] const std::vector<Engine::ObjectHandle>& ObjectsPool() const { return _objectsPool; }
    [[nodiscard]] Engine::GameObject* LevelObjects() const { return levelObjects.Get(); }

private:
    Engine::GameObject& Place(const std::string& templateName);
    void RebuildNavigation();
    void DropKnives();
    void DropPowerUp();
    [[nodiscard]] bool KnifeListReady();

    Engine::SignalBus* _bus = nullptr;
    Engine::Timers* _timers = nullptr;
    Engine::TemplateLibrary* _library = nullptr;
    Engine::Runtime* _runtime = nullptr;
    std::optional<Player::WeaponConfig> _knifeConfig;
    std::string _knifeConfigFile;
    bool _knifeConfigMissing = false;
    std::string _speedUp;
    std::string _shield;
    Engine::NavMeshSurface* _navigationMesh = nullptr;
    Engine::ObjectHandle levelObjects;
    std::string _objBridge;
    std::string _objHouse;
    std::vector<std::string> _objHouseRandom;
    std::vector<std::string> _randomObjects;
    std::vector<Engine::ObjectHandle> _bridgePoints;
    std::vector<Engine::ObjectHandle> _housePoints;
    std::vector<Engine::ObjectHandle> _randomPoints;
    std::vector<Engine::ObjectHandle> _enemySpawnPoints;
    std::vector<Engine::ObjectHandle> _objectsPool;
    Engine::SignalSubscription _rainSubscription;
};

}  // namespace Arena
