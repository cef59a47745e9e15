#include "player/KnifeRing.h"

#include <array>
#include <cmath>

#include "core/Tags.h"
#include "platform/math/SmoothDamp.h"
#include "platform/physics/SphereCollider.h"
#include "platform/templates/TemplateLibrary.h"
#include "platform/time/Time.h"

namespace Player {

namespace {

constexpr float kDegToRad = 0.017453292F;
constexpr std::array<float, 27> kRadius = {0.3F,  0.3F,   0.4F,   0.5F,   0.55F,  0.6F,   0.65F,  0.7F,   0.75F,
                                           0.8F,  0.85F,  0.875F, 0.9F,   0.925F, 0.95F,  0.975F, 1.0F,   1.125F,
                                           1.15F, 1.175F, 1.2F,   1.225F, 1.25F,  1.275F, 1.3F,   1.325F, 1.35F};

}  // namespace

void KnifeRing::Bind(Engine::GameObject& owner, Engine::GameObject* container, Engine::TemplateLibrary& library,
                     const Engine::Time& time) {
    _owner = owner.Handle();
    _knives = container != nullptr ? container->Handle() : owner.Handle();
    _library = &library;
    _time = &time;
    _knivesRotation = _knives.Get()->Transform().Rotation();
    _knivesObjects.clear();
}

void KnifeRing::SetPickupSphere(Engine::SphereCollider* sphere) {
    _knifeAddTrigger = sphere;
    _pickupObject = sphere != nullptr ? sphere->gameObject().Handle() : Engine::ObjectHandle{};
}

AnglePosition KnifeRing::RandomCircle(Engine::Vector3 center, float radius, float a) {
    const float rad = a * kDegToRad;
    return AnglePosition{a, {center.x + radius * std::sin(rad), kHeight, center.z + radius * std::cos(rad)}};
}

float KnifeRing::RadiusFor(int n) {
    if (n <= 0) return kRadius[0];
    if (n >= static_cast<int>(kRadius.size())) return kRadius.back();
    return kRadius[static_cast<std::size_t>(n)];
}

Engine::Vector3 KnifeRing::Center() const {
    Engine::GameObject* o = _owner.Get();
    return o != nullptr ? o->Transform().Position() : Engine::Vector3{};
}

void KnifeRing::Face(Engine::Transform& knife, Engine::Vector3 owner) {
    const Engine::Vector3 p = knife.Position();
    const Engine::Vector3 dir = Engine::Vector3{owner.x, p.y, owner.z} - p;
    if (dir.SqrMagnitude() < 1e-12F) return;
    knife.SetRotation(Engine::Quaternion::LookRotation(dir));
}

void KnifeRing::Glide(Engine::Transform& knife, Engine::Vector3 target, Engine::Vector3 center) const {
    Engine::Vector3 velocity;
    knife.SetPosition(Engine::SmoothDamp(knife.Position(), target, velocity, kGlideTime, _time->DeltaTime()));
    Face(knife, center);
}

Engine::GameObject* KnifeRing::MakeKnife(Engine::Vector3 position) {
    Engine::GameObject* owner = _owner.Get();
    Engine::GameObject* container = _knives.Get();
    if (owner == nullptr || container == nullptr || _library == nullptr) return nullptr;
    Engine::GameObject& knife = _library->Instantiate(
        _knife, Engine::InstantiateOptions{
                    .parent = container, .position = position, .rotation = Engine::Quaternion::Identity()});
    if (auto* trigger = knife.GetComponent<WeaponTrigger>()) {
        trigger->SetPatentPlayer(owner);
        trigger->SetEnemyEquipped(_hooks.RingEnemyEquipped());
        // A knife that joins a guarded ring is guarded as its others are: the ring will not
        // let it go, so it must not fall off (and be picked up elsewhere) behind the ring's back.
        trigger->GodMode(_hooks.RingGuarded());
    }
    return &knife;
}

void KnifeRing::InitKnives() {
    // Room for a ring as big as a match lets it grow, so gathering knives allocates nothing.
    _knivesObjects.reserve(kRingRoom);
    if (Engine::GameObject* container = _knives.Get()) container->Transform().ReserveChildren(kRingRoom);
    const Engine::Vector3 center = Center();
    for (int i = 0; i < _knivesCount; ++i) {
        const float angle = 360.0F / static_cast<float>(_knivesCount) * static_cast<float>(i);
        const AnglePosition slot = RandomCircle(center, _knivesDistance, angle);
        Engine::GameObject* knife = MakeKnife(slot.Position);
        if (knife == nullptr) return;
        Face(knife->Transform(), center);
        _knivesObjects.push_back(AngleObject{angle, knife->Handle()});
    }
    _started = true;
}

void KnifeRing::Relayout() {
    const Engine::Vector3 center = Center();
    for (std::size_t i = 0; i < _knivesObjects.size(); ++i) {
        Engine::GameObject* knife = _knivesObjects[i].Object.Get();
        if (knife == nullptr) continue;
        const float angle = 360.0F / static_cast<float>(_knivesCount) * static_cast<float>(i);
        Glide(knife->Transform(), RandomCircle(center, _knivesDistance, angle).Position, center);
        _knivesObjects[i].Angle = angle;
    }
}

void KnifeRing::AddKnife(Engine::Vector3 parentPos) {
    _hooks.OnRingKnifeAdding();
    _knivesDistance = EvalCount();
    ++_knivesCount;
    Engine::GameObject* knife = MakeKnife(parentPos);
    if (knife != nullptr) knife->Transform().SetPosition(parentPos);
    _knivesObjects.push_back(AngleObject{0.0F, knife != nullptr ? knife->Handle() : Engine::ObjectHandle{}});
    Relayout();
    _hooks.OnRingChanged(static_cast<int>(_knivesObjects.size()));
}

void KnifeRing::AddEnemyKnife(Engine::GameObject& enemyKnife) {
    AddKnife(enemyKnife.Transform().Position());
    enemyKnife.GetWorld().Destroy(enemyKnife);
}

void KnifeRing::AddKnifeFromFloor(Engine::GameObject& knife) {
    Engine::GameObject* holder = knife.Parent();
    if (holder == nullptr) return;
    if (holder->GetComponent<WeaponTrigger>() == nullptr) holder = holder->Parent();
    if (holder == nullptr || holder->GetComponent<WeaponTrigger>() == nullptr) return;
    knife.SetTag("Weapon");
    AddKnife(holder->Transform().Position());
    holder->GetWorld().Destroy(*holder);
}

void KnifeRing::RemoveKnife(const Engine::GameObject& enemyKnife) {
    _hooks.OnRingKnifeRemoving();
    if (_hooks.RingGuarded()) return;
    const Engine::ObjectHandle gone = enemyKnife.Handle();
    // A knife that is not (or no longer) in this ring changes neither the count nor the
    // radius: counting it would let the slot count fall below the entries, and to zero,
    // where the slots' spacing divides by zero.
    if (std::erase_if(_knivesObjects, [&gone](const AngleObject& e) { return e.Object == gone; }) > 0) {
        _knivesDistance = RadiusFor(static_cast<int>(_knivesObjects.size()) + 1);  // counted before the removal
        --_knivesCount;
        Relayout();
    }
    const int left = static_cast<int>(_knivesObjects.size());
    _hooks.OnRingChanged(left);
    _hooks.OnRingKnifeLost(left);
}

void KnifeRing::DropAll() {
    for (const AngleObject& e : _knivesObjects) {
        Engine::GameObject* knife = e.Object.Get();
        if (knife == nullptr) continue;
        knife->Transform().SetParent(nullptr, true);
        if (auto* t = knife->GetComponent<WeaponTrigger>()) t->SetFallDown();
    }
    _knivesObjects.clear();
}

void KnifeRing::SubscribePickup() {
    Engine::GameObject* owner = _owner.Get();
    if (_knifeAddTrigger == nullptr || owner == nullptr) return;
    owner->BindToLifetime(
        _knifeAddTrigger->TriggerStays()
            .Where([](Engine::Collider* c) { return c->gameObject().CompareTag(Core::Tags::WeaponUneq); })
            .Subscribe([this](Engine::Collider* c) { AddKnifeFromFloor(c->gameObject()); }));
}

void KnifeRing::UpdatePickupRadius() {
    if (_knifeAddTrigger == nullptr || !_pickupObject) return;
    float radius = _knivesDistance + 0.1F;
    if (radius <= kMinPickupRadius) radius = kMinPickupRadius;
    if (radius != _knifeAddTrigger->Radius()) _knifeAddTrigger->SetRadius(radius);
}

void KnifeRing::ForgetVanished() {
    const auto gone = std::erase_if(_knivesObjects, [](const AngleObject& e) { return !e.Object; });
    if (gone == 0) return;
    _knivesCount -= static_cast<int>(gone);
    // As RemoveKnife leaves it: the radius of the count before the last removal.
    _knivesDistance = RadiusFor(static_cast<int>(_knivesObjects.size()) + 1);
    Relayout();
    _hooks.OnRingChanged(static_cast<int>(_knivesObjects.size()));
}

void KnifeRing::Spin() {
    if (!_started) return;
    ForgetVanished();
    const Engine::Vector3 center = Center();
    _knivesRotationAngle += kSpinPerFrame;
    for (const AngleObject& e : _knivesObjects) {
        Engine::GameObject* knife = e.Object.Get();
        if (knife == nullptr) continue;
        Glide(knife->Transform(), RandomCircle(center, _knivesDistance, e.Angle + _knivesRotationAngle).Position,
              center);
    }
}

void KnifeRing::PinContainer() {
    if (!_hooks.RingPinsContainer()) return;
    if (Engine::GameObject* c = _knives.Get(); c != nullptr && c != _owner.Get()) {
        c->Transform().SetRotation(_knivesRotation);
    }
}

}  // namespace Player
