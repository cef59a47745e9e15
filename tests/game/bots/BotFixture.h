#pragma once
// A headless engine with physics, navigation, tweens, animation and behaviour trees, the
// player's and the bots' templates, a walkable ground and the signals the bots hear and fire.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bots/BotModule.h"
#include "bots/PlayerEnemy.h"
#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/base/Random.h"
#include "platform/bt/BehaviourTreeLibrary.h"
#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Clock.h"
#include "player/PlayerModule.h"

namespace BotTesting {

inline Engine::RuntimeOptions Options() {
    Engine::RuntimeOptions o;
    o.assetsDir = TAMBERLOK_ASSETS;
    return o;
}

class BotRig {
public:
    BotRig() : runtime(Options(), std::make_unique<Engine::VirtualClock>(1.0 / 60.0)) {
        // Every rig draws the same random numbers, so a test sees the same fight each run.
        Engine::Random::Seed(1);
        Engine::ModuleSet set = Engine::ModuleSet::Gameplay();
        const Engine::Modules modules = Engine::InstallModules(runtime, set);
        Engine::NavigationSystem& nav = *modules.Navigation;
        Engine::BehaviourTreeLibrary& trees = *modules.BehaviourTrees;
        Player::RegisterComponents(runtime.Components());
        Opponents::RegisterBotComponents(runtime.Components());
        Opponents::RegisterBotActions(trees.Nodes());
        runtime.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/player");
        runtime.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/opponents/bot");
        Engine::Container& c = runtime.AppScope();
        c.Bind<Match::PlayerScoreModel>();
        Player::BindWeaponConfig(c, TAMBERLOK_ASSETS, runtime.Templates());
        Engine::SignalBus& bus = runtime.AppBus();
        Player::DeclarePlayerSignals(bus);
        bus.DeclareSignal<Signals::OnSfxAudioPlay>();
        bus.DeclareSignal<Signals::OnMostPowerfulPlayerSignal>();
        bus.DeclareSignal<Signals::OnPlayerKillSignal>();
        bus.DeclareSignal<Signals::OnPlayerEnemyDeadSignal>();
        _conns.push_back(bus.Connect<Signals::OnKnviesUiUpdateSignal>([this](const auto& s) { reports.push_back(s); }));
        _conns.push_back(bus.Connect<Signals::OnPlayerKillSignal>([this](const auto& s) { kills.push_back(s); }));
        _conns.push_back(
            bus.Connect<Signals::OnPlayerEnemyDeadSignal>([this](const auto& s) { deaths.push_back(s.Id); }));
        _conns.push_back(
            bus.Connect<Signals::OnPlayerEnemyPositionSignal>([this](const auto& s) { positions.push_back(s); }));
        runtime.StartApplication();
        Engine::GameObject& ground = World().CreateObject("Ground");
        ground.Transform().SetPosition({0, -0.5F, 0});
        ground.Transform().SetLocalScale({40, 1, 40});
        ground.AddComponent<Engine::BoxCollider>();
        Engine::GameObject& walkable = World().CreateObject("Walkable");
        walkable.Transform().SetPosition({0, -0.5F, 0});
        auto& source = walkable.AddComponent<Engine::NavMeshSource>();
        source.SetRole(Engine::NavMeshSource::Role::Walkable);
        source.SetBox({}, {40, 1, 40});
        EXPECT_TRUE(nav.Build(Engine::NavMeshBuildSettings{}));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    Engine::World& World() { return runtime.GetWorld(); }
    Engine::SignalBus& Bus() { return runtime.AppBus(); }
    Match::PlayerScoreModel& Score() { return runtime.AppScope().Resolve<Match::PlayerScoreModel>(); }

    Opponents::PlayerEnemy& SpawnBot(int index, Engine::Vector3 at, const std::string& nick = "BOT",
                                     Engine::Color color = {1, 0, 0, 1}) {
        Engine::GameObject& o = runtime.Templates().Instantiate(
            "PlayerEnemy",
            {.position = at, .rotation = Engine::Quaternion::Identity(), .injector = &runtime.AppScope()});
        auto& bot = *o.GetComponent<Opponents::PlayerEnemy>();
        bot.Initialize({index, nick, color}, {});
        bot.Spawn(at, {});
        return bot;
    }
    // A power-up of `tag` dropped where the bot stands.
    Engine::GameObject& PowerUp(const char* tag, Engine::Vector3 at) {
        Engine::GameObject& o = World().CreateObject(tag);
        o.SetTag(tag);
        o.Transform().SetPosition(at + Engine::Vector3{0, 0.6F, 0});
        o.AddComponent<Engine::Rigidbody>().SetKinematic(true);
        o.AddComponent<Engine::SphereCollider>().SetRadius(0.4F);
        return o;
    }

    Engine::Runtime runtime;
    std::vector<Signals::OnKnviesUiUpdateSignal> reports;
    std::vector<Signals::OnPlayerKillSignal> kills;
    std::vector<int> deaths;
    std::vector<Signals::OnPlayerEnemyPositionSignal> positions;

private:
    std::vector<Engine::SignalSubscription> _conns;
};

}  // namespace BotTesting
