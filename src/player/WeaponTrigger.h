#pragma once
// The knife: one scene object whose root carries this component and a physics body, with
// its box collider on a child node. It decides what its collider does when it touches a
// character, another ring's knife, an obstacle or the river, and performs the fall.

#include <string>

#include "platform/physics/ICollisionListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Engine {
class BoxCollider;
class Collider;
class GameObject;
class Rigidbody;
class SignalBus;
class TemplateLibrary;
class Timers;
}  // namespace Engine

namespace Player {

class WeaponTrigger : public Engine::Component, public Engine::ICollisionListener {
public:
    static constexpr int kRingLayer = 0;
    static constexpr int kPickableLayer = 15;
    static constexpr double kKnockOffPickableDelay = 1.0;
    static constexpr double kRainPickableDelay = 4.0;

    // All optional; without timers a dropped knife never turns pickable, the library is needed
    // by SetWeapon, and the bus carries the kill reports to whoever keeps the match's log.
    void Construct(Engine::Timers* timers, Engine::TemplateLibrary* library, Engine::SignalBus* bus = nullptr);
    void SetLibrary(Engine::TemplateLibrary* library) { _library = library; }

    void Awake() override;
    void Start() override;
    // What the knife's collider meets reaches the knife here (its body's object hears it).
    void OnTriggerEnter(Engine::Collider& other) override;

    void SetPatentPlayer(Engine::GameObject* parent);
    void SetEnemyEquipped(bool eq);
    void GodMode(bool state) { _god = state; }
    void SetFallDown();
    void SetSpawnDown();
    [[nodiscard]] bool FromOneParentCheck(Engine::Collider& one) const;
    void TryFalldownSecondKnife(Engine::Collider& knif);
    void SetWeapon(const std::string& knife);

    [[nodiscard]] Engine::GameObject* Parent() const { return _parent.Get(); }
    [[nodiscard]] bool EnemyEquipped() const { return _enemyEquipped; }
    [[nodiscard]] bool God() const { return _god; }
    [[nodiscard]] Engine::BoxCollider* KnifeTrigger() const { return _knifeTrigger; }
    [[nodiscard]] Engine::Rigidbody* Body() const { return _body; }

    // The collision handlers, as the trigger streams call them once their filters pass.
    void OnCharacterHit(Engine::Collider& other);
    void OnClash(Engine::Collider& other);
    void OnObstacle();
    void MoveToDropPoint();

private:
    void FindCollider(Engine::GameObject& from);
    void Listen();
    void RemoveFromOwner();
    void Detach();
    void Push();
    void MarkState(const char* tag, int layer);
    void BecomePickableAfter(double seconds);
    void ReportKill(Engine::GameObject& victim, int killerKnives, int victimKnives);

    Engine::ObjectHandle _parent;
    Engine::BoxCollider* _knifeTrigger = nullptr;
    Engine::ObjectHandle _weaponObj;
    Engine::Rigidbody* _body = nullptr;
    bool _enemyEquipped = false;
    // From the knife's first frame on it hears characters, other knives, obstacles and the
    // river; while it falls or lies, only the river.
    bool _listening = false;
    bool _watchingRiver = false;
    bool _god = false;
    Engine::Timers* _timers = nullptr;
    Engine::TemplateLibrary* _library = nullptr;
    Engine::SignalBus* _bus = nullptr;
};

}  // namespace Player
