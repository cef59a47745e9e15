#pragma once
// A stand-in rival for the development scene: a minimal ring owner with a bot's hooks
// (its knives are enemy knives, it has no score, no sound and no shield), so that clashes
// and body hits can be played and tested before the real bots exist.

#include <string>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "player/IKnifeRingOwner.h"
#include "player/IRingCharacter.h"
#include "player/KnifeRing.h"

namespace Engine {
class FieldReader;
class SignalBus;
class TemplateContext;
class TemplateLibrary;
class Time;
}  // namespace Engine

namespace Player {

class WeaponConfig;

class SandboxRival : public Engine::Component, public IKnifeRingOwner, public IRingCharacter {
public:
    struct Def {
        std::string Knives = "Knives";
        std::string Knife;  // knife template; empty: the configuration's first bot knife
        int Id = 0;
        std::string NickName = "RIVAL";
        float CircleRadius = 0;  // walks round its start point when above 0
        float Speed = 1.5F;
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& d, Engine::TemplateContext& ctx);
    void Construct(Engine::Time& time, Engine::TemplateLibrary& library, Engine::SignalBus* bus, WeaponConfig* weapons);

    void Start() override;
    void Update() override;

    // IRingCharacter
    void RemoveKnife(Engine::GameObject& knife) override { _ring.RemoveKnife(knife); }
    void AddEnemyKnife(Engine::GameObject& enemyKnife) override { _ring.AddEnemyKnife(enemyKnife); }
    void DeathRagdoll(bool playerKilled) override;
    [[nodiscard]] const KnifeRing& Ring() const override { return _ring; }
    [[nodiscard]] bool Alive() const override { return _alive; }
    [[nodiscard]] bool GodModeOn() const override { return false; }
    [[nodiscard]] float SpeedFactor() const override { return 1.0F; }

    // IKnifeRingOwner: a bot's hooks.
    [[nodiscard]] bool RingEnemyEquipped() const override { return true; }
    void OnRingKnifeAdding() override {}
    void OnRingKnifeRemoving() override {}
    [[nodiscard]] bool RingGuarded() const override { return false; }
    void OnRingChanged(int knives) override;
    void OnRingKnifeLost(int /*knives*/) override {}
    [[nodiscard]] bool RingPinsContainer() const override { return false; }

    [[nodiscard]] KnifeRing& MutableRing() { return _ring; }
    [[nodiscard]] bool KilledByPlayer() const { return _killedByPlayer; }

private:
    Engine::ObjectHandle _knives;
    std::string _knife;
    int _id = 0;
    std::string _nickName;
    float _circleRadius = 0.0F;
    float _speed = 1.5F;
    Engine::Vector3 _home;
    float _angle = 0.0F;
    Engine::Time* _time = nullptr;
    Engine::TemplateLibrary* _library = nullptr;
    Engine::SignalBus* _bus = nullptr;
    WeaponConfig* _weapons = nullptr;
    KnifeRing _ring{*this};
    bool _alive = true;
    bool _killedByPlayer = false;
};

}  // namespace Player
