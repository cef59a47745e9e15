#pragma once
// A headless engine with physics, navigation and tweens, the arena's and the knives'
// templates, the weapon configuration and the signals the map uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "arena/ArenaComponents.h"
#include "arena/MapInitManager.h"
#include "core/Signals.h"
#include "platform/base/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/PlayerModule.h"
#include "player/WeaponTrigger.h"
#include "waves/EnemyConfig.h"

namespace ArenaTesting {

inline Engine::RuntimeOptions Options() {
    Engine::RuntimeOptions o;
    o.assetsDir = TAMBERLOK_ASSETS;
    return o;
}

class ArenaRig {
public:
    explicit ArenaRig(double step = 1.0 / 60.0) : runtime(Options(), std::make_unique<Engine::VirtualClock>(step)) {
        nav = Engine::InstallModules(
                  runtime, {.Rendering = true, .Physics = true, .Navigation = true, .Tweens = true, .Animation = true})
                  .Navigation;
        Arena::RegisterArenaComponents(runtime.Components());
        Player::RegisterComponents(runtime.Components());
        runtime.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/player");
        runtime.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/arena");
        Engine::Container& c = runtime.AppScope();
        Player::BindWeaponConfig(c, TAMBERLOK_ASSETS, runtime.Templates());
        Engine::SignalBus& bus = runtime.AppBus();
        bus.DeclareSignal<Signals::OnPlayerInitiatedSignal>();
        bus.DeclareSignal<Signals::OnSfxAudioPlay>();
        _conns.push_back(
            bus.Connect<Signals::OnSfxAudioPlay>([this](const auto& s) { sounds.push_back(s.SoundType); }));
        runtime.StartApplication();
    }

    ArenaRig(const ArenaRig&) = delete;
    ArenaRig& operator=(const ArenaRig&) = delete;
    // Maps publish their spawn points class-wide; later tests start from none again.
    ~ArenaRig() { Opponents::EnemyConfig::SpawnPoints.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame();
    }
    Engine::World& World() { return runtime.GetWorld(); }
    Engine::SignalBus& Bus() { return runtime.AppBus(); }

    // A map made from the arena's own template, built on the next frame.
    Arena::MapInitManager& MakeMap(Engine::GameObject* parent = nullptr) {
        Engine::GameObject& o =
            runtime.Templates().Instantiate("ArenaMap", {.parent = parent, .injector = &runtime.AppScope()});
        return *o.GetComponent<Arena::MapInitManager>();
    }

    // Root objects of the knives (both the root and the collider's node carry the tag).
    std::vector<Engine::GameObject*> KnivesTagged(const char* tag) {
        std::vector<Engine::GameObject*> out;
        for (Engine::GameObject* o : World().FindGameObjectsWithTag(tag)) {
            if (o->GetComponent<Player::WeaponTrigger>() != nullptr) out.push_back(o);
        }
        return out;
    }

    Engine::Runtime runtime;
    Engine::NavigationSystem* nav = nullptr;
    std::vector<Core::SfxType> sounds;

private:
    std::vector<Engine::SignalSubscription> _conns;
};

// The placed objects of a map, sorted by kind.
struct Placement {
    std::vector<Engine::GameObject*> Bridges, MainHouses, OtherHouses, Props;
};

inline Placement PlacedOf(const Arena::MapInitManager& map) {
    Placement p;
    for (const Engine::ObjectHandle& h : map.ObjectsPool()) {
        Engine::GameObject* o = h.Get();
        if (o == nullptr) continue;
        const std::string& n = o->Name();
        if (n == "ArenaBridge")
            p.Bridges.push_back(o);
        else if (n == "ArenaHouse")
            p.MainHouses.push_back(o);
        else if (n.rfind("ArenaHouse", 0) == 0)
            p.OtherHouses.push_back(o);
        else
            p.Props.push_back(o);
    }
    return p;
}

}  // namespace ArenaTesting
