/*
 * Ties an object to its world's navigation system, which is asked to do the walking. Awake takes a
 * slot there, later calls pass that slot number, and OnDestroy gives it back. Setters and
 * SetDestination store the new value on the agent before they notify the system, because the call
 * itself carries only the slot. In a world with no navigation system the pointer stays null and
 * the agent merely keeps its values.
 */
#include "platform/nav/NavMeshAgent.h"

#include <string>

#include "platform/nav/NavigationSystem.h"
#include "platform/scene/GameObject.h"

namespace Engine {
namespace {

AvoidanceQuality ParseAvoidance(const FieldReader& r, const std::string& text) {
    if (text == "None") return AvoidanceQuality::None;
    if (text == "Low") return AvoidanceQuality::Low;
    if (text == "Medium") return AvoidanceQuality::Medium;
    if (text == "Good") return AvoidanceQuality::Good;
    if (text == "High") return AvoidanceQuality::High;
    // Fail must not return: there is no value to give back after it.
    r.Fail("avoidance", "expected None, Low, Medium, Good or High, found '" + text + "'");
}

}  // namespace

void NavMeshAgent::Def::Read(const FieldReader& r) {
    r.Read("speed", Speed);
    r.Read("acceleration", Acceleration);
    r.Read("angularSpeed", AngularSpeed);
    r.Read("stoppingDistance", StoppingDistance);
    r.Read("radius", Radius);
    r.Read("height", Height);
    r.Read("updateRotation", UpdateRotation);
    if (r.Has("avoidance")) {
        std::string text;
        r.Read("avoidance", text);
        Avoidance = ParseAvoidance(r, text);
    }
    // Speed and stopping distance may be exactly 0; acceleration, radius and height must be above
    // it.
    if (Speed < 0.0F) r.Fail("speed", "must not be negative");
    if (Acceleration <= 0.0F) r.Fail("acceleration", "must be greater than 0");
    if (Radius <= 0.0F) r.Fail("radius", "must be greater than 0");
    if (Height <= 0.0F) r.Fail("height", "must be greater than 0");
    if (StoppingDistance < 0.0F) r.Fail("stoppingDistance", "must not be negative");
}

void NavMeshAgent::Configure(const Def& d) {
    _speed = d.Speed;
    _acceleration = d.Acceleration;
    _angularSpeed = d.AngularSpeed;
    _stoppingDistance = d.StoppingDistance;
    _radius = d.Radius;
    _height = d.Height;
    _updateRotation = d.UpdateRotation;
    _avoidance = d.Avoidance;
}

void NavMeshAgent::Awake() {
    _system = GetWorld().TryGetSystem<NavigationSystem>();
    if (_system != nullptr) _slot = _system->AddAgent(*this);
}

void NavMeshAgent::OnEnable() {
    if (_system != nullptr) _system->EnableAgent(_slot, true);
}

void NavMeshAgent::OnDisable() {
    if (_system != nullptr) _system->EnableAgent(_slot, false);
}

void NavMeshAgent::OnDestroy() {
    if (_system != nullptr) _system->RemoveAgent(_slot);
    // With the pointer cleared, later calls stop at their null checks instead of using a slot that
    // was given back.
    _system = nullptr;
    _slot = -1;
}

void NavMeshAgent::ParametersChanged() {
    if (_system != nullptr) _system->AgentChanged(_slot);
}

void NavMeshAgent::SetSpeed(float speed) {
    // A negative or unchanged speed is dropped silently, so the system is told only of real
    // changes; 0 is accepted.
    if (speed < 0.0F || speed == _speed) return;
    _speed = speed;
    ParametersChanged();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    if (acceleration <= 0.0F || acceleration == _acceleration) return;
    _acceleration = acceleration;
    ParametersChanged();
}

void NavMeshAgent::SetRadius(float radius) {
    if (radius <= 0.0F || radius == _radius) return;
    _radius = radius;
    ParametersChanged();
}

void NavMeshAgent::SetAvoidance(AvoidanceQuality quality) {
    if (quality == _avoidance) return;
    _avoidance = quality;
    ParametersChanged();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (_system == nullptr) return false;
    // 1e-6 is a squared length, so a target within 1 mm of the stored one starts no new request.
    // The stored point stays put meanwhile: two steps of 0.6 mm the same way add up to 1.2 mm, and
    // the second one counts as new.
    if (_hasDestination && (target - _destination).SqrMagnitude() < 1e-6F) return _system->IsOnMesh(_slot);
    _destination = target;
    _hasDestination = true;
    return _system->SetDestination(_slot);
}

void NavMeshAgent::ResetPath() {
    // Also makes a later SetDestination to the same point a full request rather than a repeat.
    _hasDestination = false;
    if (_system != nullptr) _system->ResetPath(_slot);
}

Vector3 NavMeshAgent::Velocity() const { return _system != nullptr ? _system->Velocity(_slot) : Vector3{}; }

float NavMeshAgent::RemainingDistance() const {
    // Measured to the point that was asked for, so it stays above 0 when the agent can only get
    // near it.
    return _hasDestination ? Vector3::Distance(transform().Position(), _destination) : 0.0F;
}

bool NavMeshAgent::IsOnNavMesh() const { return _system != nullptr && _system->IsOnMesh(_slot); }

void NavMeshAgent::Move(Vector3 offset) {
    if (_system != nullptr) _system->Move(_slot, offset);
}

bool NavMeshAgent::Warp(Vector3 position) { return _system != nullptr && _system->Warp(_slot, position); }

}  // namespace Engine
