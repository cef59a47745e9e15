#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"

namespace Engine {

void Rigidbody::Def::Read(const FieldReader& r) {
    r.Read("mass", Mass);
    r.Read("isKinematic", IsKinematic);
    r.Read("useGravity", UseGravity);
    r.Read("drag", Drag);
    r.Read("angularDrag", AngularDrag);
    if (Mass <= 0.0F) r.Fail("mass", "must be greater than 0");
    if (Drag < 0.0F) r.Fail("drag", "must not be negative");
    if (AngularDrag < 0.0F) r.Fail("angularDrag", "must not be negative");
}

void Rigidbody::Configure(const Def& d) {
    _mass = d.Mass;
    _kinematic = d.IsKinematic;
    _useGravity = d.UseGravity;
    _drag = d.Drag;
    _angularDrag = d.AngularDrag;
    Changed();
}

void Rigidbody::Awake() {
    _system = GetWorld().TryGetSystem<PhysicsSystem>();
    if (_system != nullptr) _slot = _system->AddBody(*this);
}

void Rigidbody::OnEnable() { Changed(); }
void Rigidbody::OnDisable() { Changed(); }

void Rigidbody::OnDestroy() { OnPooled(); }

void Rigidbody::OnPooled() {
    if (_system != nullptr) _system->RemoveBody(_slot);
    _system = nullptr;
    _slot = -1;
}

void Rigidbody::Changed() {
    if (_system != nullptr) _system->BodyChanged(_slot);
}

void Rigidbody::SetMass(float mass) {
    if (mass <= 0.0F || mass == _mass) return;
    _mass = mass;
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == _kinematic) return;
    _kinematic = kinematic;
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity == _useGravity) return;
    _useGravity = useGravity;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    if (drag < 0.0F || drag == _drag) return;
    _drag = drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (drag < 0.0F || drag == _angularDrag) return;
    _angularDrag = drag;
    Changed();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (_system != nullptr && !_kinematic) _system->AddForce(_slot, force, mode);
}

Vector3 Rigidbody::Velocity() const { return _system != nullptr ? _system->Velocity(_slot, false) : Vector3{}; }
void Rigidbody::SetVelocity(Vector3 velocity) {
    if (_system != nullptr && !_kinematic) _system->SetVelocity(_slot, velocity, false);
}
Vector3 Rigidbody::AngularVelocity() const { return _system != nullptr ? _system->Velocity(_slot, true) : Vector3{}; }
void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (_system != nullptr && !_kinematic) _system->SetVelocity(_slot, velocity, true);
}

bool Rigidbody::IsSleeping() const { return _system != nullptr && _system->IsSleeping(_slot); }

void Rigidbody::WakeUp() {
    if (_system != nullptr) _system->WakeUp(_slot);
}

}  // namespace Engine
