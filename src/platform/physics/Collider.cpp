#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace Engine {

GameObject& Collision::OtherObject() const { return OtherCollider->gameObject(); }

void Collider::Awake() {
    _system = GetWorld().TryGetSystem<PhysicsSystem>();
    if (_system != nullptr) _slot = _system->AddCollider(*this);
}

void Collider::OnEnable() {
    if (_system != nullptr) _system->ColliderChanged(_slot, false);
}

void Collider::OnDisable() {
    if (_system != nullptr) _system->ColliderChanged(_slot, false);
}

void Collider::OnPooled() {
    if (_system != nullptr) _system->RemoveCollider(_slot);
    _system = nullptr;
    _slot = -1;
}

void Collider::OnDestroy() {
    OnPooled();
    _enter.OnCompleted();
    _stay.OnCompleted();
    _exit.OnCompleted();
    _collision.OnCompleted();
}

void Collider::SetCenter(Vector3 center) {
    if (center == _center) return;
    _center = center;
    if (_system != nullptr) _system->ColliderChanged(_slot, false);
}

void Collider::SetTrigger(bool isTrigger) {
    if (isTrigger == _isTrigger) return;
    _isTrigger = isTrigger;
    if (_system != nullptr) _system->ColliderChanged(_slot, false);
}

Rigidbody* Collider::AttachedRigidbody() const { return _system != nullptr ? _system->AttachedBody(_slot) : nullptr; }

Vector3 Collider::WorldCenter() const {
    const Transform& t = transform();
    return t.Position() + t.Rotation() * Vector3::Scale(t.LossyScale(), _center);
}

void Collider::SetDims(const Dimensions& d) {
    const bool sizeOnly = d.Direction == _dims.Direction;
    _dims = d;
    if (_system != nullptr) _system->ColliderChanged(_slot, sizeOnly);
}

void Collider::ConfigureCommon(Vector3 center, bool isTrigger) {
    _center = center;
    _isTrigger = isTrigger;
}

}  // namespace Engine
