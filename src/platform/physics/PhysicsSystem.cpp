#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/GameObject.h"

namespace Engine {

Vector3 ToVector(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }

btTransform ObjectPose(const GameObject& o) {
    const Transform& t = o.Transform();
    const Quaternion r = t.Rotation();
    return btTransform(btQuaternion(r.x, r.y, r.z, r.w), ToBt(t.Position()));
}

btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    const Quaternion r = t.Rotation();
    const Vector3 centre = t.Position() + r * Vector3::Scale(t.LossyScale(), c.Center());
    return btTransform(btQuaternion(r.x, r.y, r.z, r.w), ToBt(centre));
}

PhysicsSystem::Impl::Impl(World& w, PhysicsSettings s) : world(w), settings(std::move(s)) {
    // New pairs are found once per step by the broadphase's own pass, not on every move.
    broadphase.m_deferedcollide = true;
    // Resting bodies go to sleep (and are frozen) after half a second rather than two.
    gDeactivationTime = 0.5F;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
    dynamics.setForceUpdateAllAabbs(false);
    triggerOverlap.Install(dispatcher, configuration);
    // As many solver passes as resting knives and boxes need; Bullet's 10 cost more for nothing.
    dynamics.getSolverInfo().m_numIterations = 6;
    dynamics.setGravity(ToBt(settings.Gravity));
    // The per-step lists start with room for a busy arena (every knife of the rain and the
    // rings in play, their contacts and query candidates), so a step does not grow them.
    contacts.reserve(kStepListRoom);
    candidates.reserve(kStepListRoom);
    dynamicBodies.reserve(kStepListRoom);
    scratch.reserve(kStepListRoom);
    world.AddListener(this);
}

PhysicsSystem::Impl::~Impl() {
    world.RemoveListener(this);
    for (ColliderSlot& c : colliders) {
        if (c.object) dynamics.removeCollisionObject(c.object.get());
        if (c.collider != nullptr) {
            c.collider->_system = nullptr;
            c.collider->_slot = -1;
        }
    }
    for (GroupSlot& g : groups) {
        if (g.object) dynamics.removeCollisionObject(g.object.get());
    }
    for (BodySlot& b : bodies) {
        RemoveBodyFromWorld(b);
        if (b.body != nullptr) {
            b.body->_system = nullptr;
            b.body->_slot = -1;
        }
    }
}

bool PhysicsSystem::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const FilterInfo& a = FilterOf(*static_cast<const btCollisionObject*>(p0->m_clientObject));
    const FilterInfo& b = FilterOf(*static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (a.never || b.never) return false;
    if (a.body >= 0 && a.body == b.body) return false;
    if (!settings.Collides(a.layer, b.layer)) return false;
    if (a.frozen || b.frozen) {
        const FilterInfo& other = a.frozen ? b : a;
        return !other.frozen && other.motion != Motion::Static;
    }
    if (a.trigger || b.trigger) return a.motion != Motion::Static || b.motion != Motion::Static;
    return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
}

PhysicsSystem::PhysicsSystem(World& world, PhysicsSettings settings)
    : _impl(std::make_unique<Impl>(world, std::move(settings))) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::Step(float dt) { _impl->Step(dt); }

const PhysicsSettings& PhysicsSystem::Settings() const { return _impl->settings; }

Vector3 PhysicsSystem::Gravity() const { return _impl->settings.Gravity; }

void PhysicsSystem::SetGravity(Vector3 gravity) {
    _impl->settings.Gravity = gravity;
    _impl->dynamics.setGravity(ToBt(gravity));
    // Bodies take the world's gravity when they are added; refresh the ones that use it.
    for (int slot : _impl->dynamicBodies) {
        BodySlot& b = _impl->bodies[static_cast<std::size_t>(slot)];
        if (b.frozen) {
            b.thawNext = true;
            continue;
        }
        if (b.body->UseGravity()) b.rb->setGravity(ToBt(gravity));
        b.rb->activate(true);
    }
}

PhysicsSystem::Stats PhysicsSystem::LastStepStats() const {
    int awake = 0;
    for (int slot : _impl->dynamicBodies) {
        const BodySlot& b = _impl->bodies[static_cast<std::size_t>(slot)];
        awake += !b.frozen && b.rb->isActive() ? 1 : 0;
    }
    return {_impl->dynamics.getNumCollisionObjects(), static_cast<int>(_impl->dynamicBodies.size()), awake,
            static_cast<int>(_impl->tracker.PairCount()), _impl->delivered};
}

int PhysicsSystem::AddCollider(Collider& c) { return _impl->NewColliderSlot(c); }

void PhysicsSystem::RemoveCollider(int slot) {
    _impl->Detach(slot);
    _impl->FreeColliderSlot(slot);
}

void PhysicsSystem::ColliderChanged(int slot, bool shapeOnly) {
    const ColliderSlot& s = _impl->colliders[static_cast<std::size_t>(slot)];
    if (shapeOnly && s.object && s.collider->Kind() == Collider::ShapeKind::Sphere) {
        _impl->ResizeInPlace(slot);
        return;
    }
    _impl->QueueCollider(slot);
}

Rigidbody* PhysicsSystem::AttachedBody(int slot) const {
    const int body = _impl->colliders[static_cast<std::size_t>(slot)].body;
    return body >= 0 ? _impl->bodies[static_cast<std::size_t>(body)].body : nullptr;
}

int PhysicsSystem::AddBody(Rigidbody& b) { return _impl->NewBodySlot(b); }

void PhysicsSystem::RemoveBody(int slot) { _impl->FreeBodySlot(slot); }

void PhysicsSystem::BodyChanged(int slot) { _impl->QueueBody(slot); }

void PhysicsSystem::AddForce(int slot, Vector3 force, ForceMode mode) {
    BodySlot& b = _impl->bodies[static_cast<std::size_t>(slot)];
    const float mass = b.body->Mass();
    switch (mode) {
        case ForceMode::Force:
            b.force += ToBt(force);
            break;
        case ForceMode::Acceleration:
            b.force += ToBt(force * mass);
            break;
        case ForceMode::Impulse:
            b.impulse += ToBt(force);
            break;
        case ForceMode::VelocityChange:
            b.impulse += ToBt(force * mass);
            break;
    }
    b.pendingForce = true;
}

Vector3 PhysicsSystem::Velocity(int slot, bool angular) const {
    const BodySlot& b = _impl->bodies[static_cast<std::size_t>(slot)];
    if (b.pendingVelocity && !angular) return ToVector(b.velocity);
    if (b.pendingAngular && angular) return ToVector(b.angularVelocity);
    if (!b.inWorld || b.frozen) return {};
    return ToVector(angular ? b.rb->getAngularVelocity() : b.rb->getLinearVelocity());
}

void PhysicsSystem::SetVelocity(int slot, Vector3 velocity, bool angular) {
    BodySlot& b = _impl->bodies[static_cast<std::size_t>(slot)];
    if (angular) {
        b.angularVelocity = ToBt(velocity);
        b.pendingAngular = true;
    } else {
        b.velocity = ToBt(velocity);
        b.pendingVelocity = true;
    }
}

bool PhysicsSystem::IsSleeping(int slot) const {
    const BodySlot& b = _impl->bodies[static_cast<std::size_t>(slot)];
    return b.inWorld && (b.frozen || !b.rb->isActive());
}

void PhysicsSystem::WakeUp(int slot) {
    BodySlot& b = _impl->bodies[static_cast<std::size_t>(slot)];
    if (!b.inWorld) return;
    if (b.frozen) {
        b.thawNext = true;
    } else {
        b.rb->activate(true);
    }
}

}  // namespace Engine
