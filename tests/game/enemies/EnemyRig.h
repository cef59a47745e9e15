#pragma once
// The player's test engine plus the opponents' components and templates, a walkable
// ground and an "Enemies" node.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../player/PlayerFixture.h"
#include "enemies/OpponentsModule.h"
#include "enemies/TravelerEnemy.h"
#include "platform/nav/NavMeshSurface.h"
#include "waves/EnemyConfig.h"

namespace OpponentTesting {

class EnemyRig : public PlayerTesting::PlayerRig {
public:
    EnemyRig() {
        Opponents::RegisterComponents(runtime.Components());
        // Only the path-walking enemy's own folder: the bots' templates live below it.
        const std::filesystem::path dir = std::filesystem::path(TAMBERLOK_ASSETS) / "templates" / "opponents";
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            runtime.Templates().AddFromText(entry.path().stem().string(), text.str());
        }
        enemies = &World().CreateObject("Enemies");
        Opponents::EnemyConfig::EnemiesParent = enemies->Handle();
        Opponents::EnemyConfig::Player = {};
        runtime.Templates().AddFromText("EnemyTestFloor", R"({"position": [0, -0.5, 0], "components": [
            {"type": "NavMeshSource", "role": "Walkable", "size": [60, 1, 60]},
            {"type": "NavMeshSurface", "agentRadius": 0.35}]})");
        Engine::GameObject& floor = runtime.Templates().Instantiate("EnemyTestFloor");
        walkable = floor.GetComponent<Engine::NavMeshSurface>()->BuildNavMesh();
    }
    ~EnemyRig() {
        Opponents::EnemyConfig::SpawnPoints.reset();
        Opponents::EnemyConfig::EnemiesParent = {};
        Opponents::EnemyConfig::Player = {};
    }

    Opponents::TravelerEnemy& MakeEnemy(int kind, Engine::Vector3 at, std::vector<Engine::Vector3> path) {
        Engine::GameObject& o = runtime.Templates().Instantiate("TravelerEnemy", {.injector = &runtime.AppScope()});
        auto& e = *o.GetComponent<Opponents::TravelerEnemy>();
        e.Initialize({kind, 1.0F, false, 5.0F}, {});
        e.Spawn(at, path);
        return e;
    }
    void BeginMatch() { runtime.AppBus().Fire(Signals::OnPlayerInitiatedSignal{}); }

    Engine::GameObject* enemies = nullptr;
    bool walkable = false;
};

}  // namespace OpponentTesting
