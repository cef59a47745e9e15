#pragma once
// A headless engine with physics, navigation, tweens, animation and the scene components,
// the player's templates and the signals the character and the knives use.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/base/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/input/ScriptedInput.h"
#include "platform/install/InstallModules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerCharacterController.h"
#include "player/PlayerModule.h"
#include "player/SandboxRival.h"
#include "player/WeaponTrigger.h"

namespace PlayerTesting {

inline Engine::RuntimeOptions Options() {
    Engine::RuntimeOptions o;
    o.assetsDir = TAMBERLOK_ASSETS;
    return o;
}

class PlayerRig {
public:
    explicit PlayerRig(double step = 1.0 / 60.0) : runtime(Options(), std::make_unique<Engine::VirtualClock>(step)) {
        // Every rig draws the same random numbers, so a test sees the same fight each run.
        Engine::Random::Seed(1);
        Engine::InstallModules(
            runtime, {.Rendering = true, .Physics = true, .Navigation = true, .Tweens = true, .Animation = true});
        Player::RegisterComponents(runtime.Components());
        runtime.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/player");
        Engine::Container& c = runtime.AppScope();
        c.Bind<Match::PlayerScoreModel>();
        Player::BindWeaponConfig(c, TAMBERLOK_ASSETS, runtime.Templates());
        Engine::SignalBus& bus = runtime.AppBus();
        Player::DeclarePlayerSignals(bus);
        bus.DeclareSignal<Signals::OnSfxAudioPlay>();
        _conns.push_back(bus.Connect<Signals::OnGameOverSignal>([this](const auto&) { ++gameOvers; }));
        _conns.push_back(bus.Connect<Signals::OnPlayerLoseKnife>([this](const auto& s) { lost.push_back(s.Last); }));
        _conns.push_back(
            bus.Connect<Signals::OnSfxAudioPlay>([this](const auto& s) { sounds.push_back(s.SoundType); }));
        runtime.StartApplication();
        ground = &Box("Ground", {0, -0.5F, 0}, {60, 1, 60});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame();
    }
    void Script(const std::string& text) {
        runtime.SetInputSource(std::make_unique<Engine::ScriptedInput>(Engine::ScriptedInput::Parse(text, "test")));
    }
    Engine::World& World() { return runtime.GetWorld(); }
    Match::PlayerScoreModel& Score() { return runtime.AppScope().Resolve<Match::PlayerScoreModel>(); }

    Player::PlayerCharacterController& SpawnPlayer(Engine::Vector3 at = {0, 0, 0}) {
        Engine::GameObject& o = runtime.Templates().Instantiate(
            "PlayerCharacter",
            {.position = at, .rotation = Engine::Quaternion::Identity(), .injector = &runtime.AppScope()});
        return *o.GetComponent<Player::PlayerCharacterController>();
    }
    Player::SandboxRival& SpawnRival(Engine::Vector3 at) {
        Engine::GameObject& o = runtime.Templates().Instantiate(
            "SandboxRival",
            {.position = at, .rotation = Engine::Quaternion::Identity(), .injector = &runtime.AppScope()});
        return *o.GetComponent<Player::SandboxRival>();
    }
    Engine::GameObject& Box(const std::string& name, Engine::Vector3 at, Engine::Vector3 size, bool trigger = false) {
        Engine::GameObject& o = World().CreateObject(name);
        o.Transform().SetPosition(at);
        o.Transform().SetLocalScale(size);
        auto& box = o.AddComponent<Engine::BoxCollider>();
        box.SetTrigger(trigger);
        return o;
    }
    static Player::WeaponTrigger& Trigger(const Player::AngleObject& e) {
        return *e.Object.Get()->GetComponent<Player::WeaponTrigger>();
    }

    Engine::Runtime runtime;
    Engine::GameObject* ground = nullptr;
    int gameOvers = 0;
    std::vector<int> lost;
    std::vector<Core::SfxType> sounds;

private:
    std::vector<Engine::SignalSubscription> _conns;
};

}  // namespace PlayerTesting
