#include "player/WeaponTrigger.h"

#include "core/Signals.h"
#include "core/Tags.h"
#include "platform/base/Random.h"
#include "platform/di/SignalBus.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/TemplateLibrary.h"
#include "platform/time/Timers.h"
#include "player/DropPoint.h"
#include "player/IRingCharacter.h"
#include "player/KnifeRing.h"
#include "player/WeaponParentGetter.h"

namespace Player {

namespace {

bool IsCharacterTag(const Engine::GameObject& o) {
    return o.CompareTag(Core::Tags::EnemyBot) || o.CompareTag(Core::Tags::Player) ||
           o.CompareTag(Core::Tags::EnemyPlayer);
}

IRingCharacter* CharacterOf(Engine::GameObject* o) {
    return o != nullptr ? o->GetComponent<IRingCharacter>() : nullptr;
}

// Knives the owner of a striking weapon holds: its ring, or the one weapon in a walker's hand.
int KnivesOf(Engine::GameObject* owner) {
    const IRingCharacter* c = CharacterOf(owner);
    return c != nullptr ? static_cast<int>(c->Ring().GetKnivesList().size()) : 1;
}

}  // namespace

void WeaponTrigger::Construct(Engine::Timers* timers, Engine::TemplateLibrary* library, Engine::SignalBus* bus) {
    _timers = timers;
    _library = library;
    _bus = bus;
}

void WeaponTrigger::Awake() {
    // A knife taken again from the pool starts over here, as a new one.
    _parent = {};
    _weaponObj = {};
    _body = nullptr;
    _enemyEquipped = false;
    _listening = false;
    _watchingRiver = false;
    _god = false;
    _knifeTrigger = nullptr;
    FindCollider(gameObject());
    // The tags a knife takes later in the match have their lists from the first knife on.
    GetWorld().DeclareTag("NonWeapon");
    GetWorld().DeclareTag("WeaponUneq");
}

void WeaponTrigger::FindCollider(Engine::GameObject& from) {
    _knifeTrigger = from.GetComponentInChildren<Engine::BoxCollider>(true);
    if (_knifeTrigger == nullptr) return;
    _weaponObj = _knifeTrigger->gameObject().Handle();
    if (auto* getter = _knifeTrigger->gameObject().GetComponent<WeaponParentGetter>()) getter->SetTrigger(this);
}

void WeaponTrigger::Start() {
    Listen();
    _body = gameObject().GetComponent<Engine::Rigidbody>();
    if (_body != nullptr) {
        _body->SetKinematic(true);
        _body->SetUseGravity(false);
    }
    gameObject().SetLayer(kRingLayer);
    if (_knifeTrigger != nullptr) _knifeTrigger->gameObject().SetLayer(kRingLayer);
}

void WeaponTrigger::Listen() {
    _listening = _knifeTrigger != nullptr;
    _watchingRiver = _knifeTrigger != nullptr;
}

void WeaponTrigger::OnTriggerEnter(Engine::Collider& other) {
    // Each reaction sees what the ones before it did: a knife that a clash knocks off no
    // longer meets the obstacle it touched in the same step.
    const Engine::GameObject& o = other.gameObject();
    if (_listening && IsCharacterTag(o)) OnCharacterHit(other);
    if (_listening && o.CompareTag(Core::Tags::Weapon)) OnClash(other);
    if (_listening && o.CompareTag(Core::Tags::Map)) OnObstacle();
    if (_watchingRiver && o.CompareTag(Core::Tags::RiverBlock) && _body != nullptr && !_body->IsKinematic()) {
        MoveToDropPoint();
    }
}

void WeaponTrigger::SetPatentPlayer(Engine::GameObject* parent) {
    _parent = parent != nullptr ? parent->Handle() : Engine::ObjectHandle{};
    if (_knifeTrigger != nullptr) _knifeTrigger->SetEnabled(true);
}

void WeaponTrigger::SetEnemyEquipped(bool eq) {
    _enemyEquipped = eq;
    if (_knifeTrigger != nullptr) _knifeTrigger->SetEnabled(true);
    SetEnabled(true);
}

void WeaponTrigger::OnCharacterHit(Engine::Collider& other) {
    Engine::GameObject& touched = other.gameObject();
    Engine::GameObject* owner = _parent.Get();
    if (owner == nullptr || &touched == owner || _knifeTrigger == nullptr) return;
    if (!_knifeTrigger->gameObject().CompareTag(Core::Tags::Weapon)) return;
    if (touched.CompareTag(Core::Tags::EnemyBot)) {
        auto* prey = touched.GetComponent<IRingPrey>();
        if (prey == nullptr) return;
        Engine::GameObject* weapon = prey->WeaponObject();
        const int killerKnives = KnivesOf(owner);
        prey->DeathRagdoll();
        IRingCharacter* killer = CharacterOf(_parent.Get());
        if (weapon != nullptr && killer != nullptr) killer->AddEnemyKnife(*weapon);
        // Only a living walker hands out its weapon, so a weapon taken means a walker killed.
        if (weapon != nullptr) ReportKill(touched, killerKnives, 0);
        return;
    }
    const bool player = touched.CompareTag(Core::Tags::Player);
    if (player && !_enemyEquipped) return;
    if (IRingCharacter* victim = CharacterOf(&touched)) {
        if (player) victim->StruckBy(*owner);
        const bool wasAlive = victim->Alive();
        const int killerKnives = KnivesOf(owner);
        const int victimKnives = static_cast<int>(victim->Ring().GetKnivesList().size());
        victim->DeathRagdoll(!_enemyEquipped);
        if (wasAlive && !victim->Alive()) ReportKill(touched, killerKnives, victimKnives);
    }
}

void WeaponTrigger::ReportKill(Engine::GameObject& victim, int killerKnives, int victimKnives) {
    if (_bus == nullptr || !_bus->IsDeclared<Signals::OnCharacterKilledSignal>()) return;
    _bus->Fire(Signals::OnCharacterKilledSignal{_parent.Get(), &victim, killerKnives, victimKnives});
}

bool WeaponTrigger::FromOneParentCheck(Engine::Collider& one) const {
    auto* getter = one.gameObject().GetComponent<WeaponParentGetter>();
    WeaponTrigger* other = getter != nullptr ? getter->RetTrigger() : nullptr;
    if (other == nullptr) return false;
    Engine::GameObject* theirs = other->_parent.Get();
    Engine::GameObject* ours = _parent.Get();
    return theirs != nullptr && ours != nullptr && theirs != ours;
}

void WeaponTrigger::OnClash(Engine::Collider& other) {
    if (!FromOneParentCheck(other)) return;
    RemoveFromOwner();
    TryFalldownSecondKnife(other);
    SetFallDown();
}

void WeaponTrigger::RemoveFromOwner() {
    if (IRingCharacter* owner = CharacterOf(_parent.Get())) owner->RemoveKnife(gameObject());
}

void WeaponTrigger::TryFalldownSecondKnife(Engine::Collider& knif) {
    Engine::GameObject* node = knif.gameObject().Parent();
    WeaponTrigger* other = node != nullptr ? node->GetComponent<WeaponTrigger>() : nullptr;
    if (other == nullptr || !other->_parent) return;
    other->RemoveFromOwner();
    other->SetFallDown();
}

void WeaponTrigger::OnObstacle() {
    // Two obstacles met in one physics step: the second report comes after the fall.
    if (!_parent) return;
    if (_enemyEquipped && Engine::Random::Range(0, 5) != 0) return;
    RemoveFromOwner();
    SetFallDown();
}

void WeaponTrigger::MoveToDropPoint() { transform().SetPosition(RandomDropPoint()); }

void WeaponTrigger::Detach() {
    transform().SetParent(nullptr, true);
    if (_knifeTrigger != nullptr) {
        _knifeTrigger->SetTrigger(false);
        if (auto* getter = _knifeTrigger->gameObject().GetComponent<WeaponParentGetter>()) getter->SetTrigger(nullptr);
    }
    if (_body != nullptr) {
        _body->SetKinematic(false);
        _body->SetUseGravity(true);
    }
}

void WeaponTrigger::Push() {
    if (_body == nullptr) return;
    if (!_enemyEquipped && Engine::Random::Range(0, 3) == 1) {
        if (Engine::Camera* cam = Engine::Camera::Main(GetWorld())) {
            _body->AddForce((cam->transform().Position() - transform().Position()) * 500.0F);
            return;
        }
    }
    const float x = Engine::Random::Range(-400.0F, 400.0F);
    const float y = Engine::Random::Range(300.0F, 400.0F);
    const float z = Engine::Random::Range(-400.0F, 400.0F);
    _body->AddForce({x, y, z});
}

void WeaponTrigger::MarkState(const char* tag, int layer) {
    if (_knifeTrigger != nullptr) {
        _knifeTrigger->gameObject().SetTag(tag);
        _knifeTrigger->gameObject().SetLayer(layer);
    }
    gameObject().SetTag(tag);
    gameObject().SetLayer(layer);
}

void WeaponTrigger::BecomePickableAfter(double seconds) {
    if (_timers == nullptr) return;
    gameObject().BindToLifetime(_timers->After(seconds, [this] { MarkState("WeaponUneq", kPickableLayer); }));
}

void WeaponTrigger::SetFallDown() {
    if (_body == nullptr || _god) return;
    _listening = false;
    Detach();
    Push();
    _parent = {};
    SetEnabled(false);
    MarkState("NonWeapon", kRingLayer);
    BecomePickableAfter(kKnockOffPickableDelay);
}

void WeaponTrigger::SetSpawnDown() {
    FindCollider(gameObject());
    transform().SetRotation(Engine::Quaternion::Euler(Engine::Random::Range(0.0F, 360.0F), 30.0F, 70.0F));
    if (_knifeTrigger != nullptr) _knifeTrigger->SetEnabled(true);
    _body = gameObject().GetComponent<Engine::Rigidbody>();
    Detach();
    _parent = {};
    SetEnabled(false);
    MarkState("NonWeapon", kRingLayer);
    BecomePickableAfter(kRainPickableDelay);
}

void WeaponTrigger::SetWeapon(const std::string& knife) {
    if (_library == nullptr) return;
    _listening = false;
    _watchingRiver = false;
    if (Engine::GameObject* old = _weaponObj.Get()) GetWorld().Destroy(*old);
    Engine::GameObject& child = _library->Instantiate(knife, Engine::InstantiateOptions{.parent = &gameObject()});
    if (auto* copy = child.GetComponent<WeaponTrigger>()) GetWorld().Destroy(*copy);
    // The new child's own body would take its collider away from this knife's body.
    if (auto* body = child.GetComponent<Engine::Rigidbody>()) GetWorld().Destroy(*body);
    FindCollider(child);
    if (_knifeTrigger != nullptr) _knifeTrigger->SetEnabled(true);
    _body = gameObject().GetComponent<Engine::Rigidbody>();
    Listen();
    gameObject().SetLayer(kRingLayer);
    if (_knifeTrigger != nullptr) _knifeTrigger->gameObject().SetLayer(kRingLayer);
}

}  // namespace Player
