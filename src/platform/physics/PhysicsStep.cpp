// One physics step: the scene's changes go in, Bullet steps, poses come out, and the pairs
// found are turned into notifications.

#include <limits>

#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/GameObject.h"

namespace Engine {
namespace {

// Solid contacts count from a few millimetres apart so that resting bodies do not flicker.
constexpr float kTouchDistance = 0.005F;

}  // namespace

void PhysicsSystem::Impl::Step(float dt) {
    ApplyChanges();
    SyncMovers();
    SyncGroups();
    SyncDynamicBodies();
    stepping = true;
    dynamics.stepSimulation(dt, 0, dt);
    stepping = false;
    WriteBackDynamicBodies();
    CollectPairs();
    Deliver();
}

void PhysicsSystem::Impl::SyncMovers() {
    for (std::size_t i = 0; i < movers.size(); ++i) {
        const int slot = movers[i];
        ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
        const Transform& t = s.collider->transform();
        const std::uint32_t version = t.Version();
        if (version == s.version) continue;
        s.version = version;
        if (t.LossyScale() != s.scale || s.filter.motion == Motion::Static) {
            // A new scale needs a new shape; a static collider that moves is kinematic from
            // now on (it must stay awake and meet other static objects' triggers).
            if (s.filter.motion == Motion::Static) s.moved = true;
            QueueCollider(slot);
            continue;
        }
        s.object->setWorldTransform(ColliderPose(*s.collider));
    }
    // Colliders queued above are rebuilt at their new pose before the step.
    ApplyChanges();
}

void PhysicsSystem::Impl::SyncDynamicBodies() {
    for (int slot : dynamicBodies) {
        BodySlot& b = bodies[static_cast<std::size_t>(slot)];
        const Transform& t = b.body->transform();
        const bool moved = t.Version() != b.writtenVersion;
        const bool pending = b.pendingForce || b.pendingVelocity || b.pendingAngular;
        if (b.frozen && (moved || b.thawNext || pending)) Thaw(b);
        if (b.freezeNext && !b.frozen && !b.rb->isActive()) Freeze(b);
        b.freezeNext = false;
        if (b.frozen) continue;
        if (moved) {
            // Moved by hand: teleport, keeping the velocity.
            const btTransform pose = ObjectPose(b.body->gameObject());
            b.rb->setWorldTransform(pose);
            b.rb->setInterpolationWorldTransform(pose);
            b.rb->activate(true);
            b.writtenVersion = t.Version();
        }
        b.wasActive = b.rb->isActive();
        if (pending) ApplyPending(b);
        b.approach = b.rb->getLinearVelocity();
    }
}

void PhysicsSystem::Impl::ApplyPending(BodySlot& b) {
    if (b.pendingVelocity) b.rb->setLinearVelocity(b.velocity);
    if (b.pendingAngular) b.rb->setAngularVelocity(b.angularVelocity);
    if (b.pendingForce) {
        b.rb->applyCentralForce(b.force);
        b.rb->applyCentralImpulse(b.impulse);
    }
    b.rb->activate(true);
    b.wasActive = true;
    b.force = b.impulse = btVector3(0, 0, 0);
    b.pendingForce = b.pendingVelocity = b.pendingAngular = false;
}

void PhysicsSystem::Impl::WriteBackDynamicBodies() {
    for (int slot : dynamicBodies) {
        BodySlot& b = bodies[static_cast<std::size_t>(slot)];
        if (b.frozen) continue;
        // Frozen at the next step, before the pairs are walked again (not now: its pairs
        // would vanish from this step's notifications).
        if (!b.rb->isActive()) b.freezeNext = true;
        if (!b.wasActive && !b.rb->isActive()) continue;
        const btTransform& pose = b.rb->getWorldTransform();
        const btQuaternion q = pose.getRotation();
        Transform& t = b.body->transform();
        t.SetPositionAndRotation(ToVector(pose.getOrigin()), Quaternion(q.x(), q.y(), q.z(), q.w()).Normalized());
        b.writtenVersion = t.Version();
    }
}

void PhysicsSystem::Impl::CollectPairs() {
    tracker.BeginStep();
    contacts.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        // A compound's manifold belongs to one child pair: any point names the children.
        const int a = ColliderSlotOf(*m->getBody0(), m->getContactPoint(0).m_index0);
        const int b = ColliderSlotOf(*m->getBody1(), m->getContactPoint(0).m_index1);
        if (a < 0 || b < 0) continue;
        const bool trigger = colliders[static_cast<std::size_t>(a)].filter.trigger ||
                             colliders[static_cast<std::size_t>(b)].filter.trigger;
        // Solid contacts matter to colliders someone listens to, and to frozen bodies.
        const bool tracked = trigger || WantsCollisions(a) || WantsCollisions(b);
        if (!tracked && !FrozenPart(a) && !FrozenPart(b)) continue;
        int best = 0;
        float nearest = std::numeric_limits<float>::max();
        for (int p = 0; p < points; ++p) {
            const float d = m->getContactPoint(p).getDistance();
            if (d < nearest) {
                nearest = d;
                best = p;
            }
        }
        if (!trigger && nearest <= 0.0F) ThawIfTouched(a, b);
        if (!tracked || nearest > (trigger ? 0.0F : kTouchDistance)) continue;
        const btManifoldPoint& pt = m->getContactPoint(best);
        const std::uint32_t idA = ColliderId(a);
        const std::uint32_t idB = ColliderId(b);
        int contact = -1;
        if (!trigger) {
            contact = static_cast<int>(contacts.size());
            contacts.push_back({ToVector(pt.getPositionWorldOnB()), ToVector(pt.m_normalWorldOnB), idA > idB});
        }
        tracker.Add(idA, idB, trigger, contact);
    }
    events.clear();
    tracker.Finish(events);
}

bool PhysicsSystem::Impl::WantsCollisions(int colliderSlot) {
    const ColliderSlot& s = colliders[static_cast<std::size_t>(colliderSlot)];
    return s.collider->_collision.HasObservers() || !Listeners(colliderSlot).empty();
}

bool PhysicsSystem::Impl::FrozenPart(int colliderSlot) const {
    const ColliderSlot& s = colliders[static_cast<std::size_t>(colliderSlot)];
    return s.childIndex >= 0 && bodies[static_cast<std::size_t>(s.body)].frozen;
}

bool PhysicsSystem::Impl::Moving(int colliderSlot) const {
    // Slower than this, a touching body is resting against the frozen one, not hitting it.
    constexpr float kMoving = 0.05F;
    const ColliderSlot& s = colliders[static_cast<std::size_t>(colliderSlot)];
    const btRigidBody* rb = nullptr;
    if (s.childIndex < 0) {
        if (s.filter.motion == Motion::Static || !s.object) return false;
        rb = btRigidBody::upcast(s.object.get());
        if (rb == nullptr) return true;  // a moved static collider: no velocity to go by
    } else {
        const BodySlot& b = bodies[static_cast<std::size_t>(s.body)];
        if (b.frozen || !b.rb->isActive()) return false;
        rb = b.rb.get();
    }
    return rb->getLinearVelocity().length2() > kMoving * kMoving ||
           rb->getAngularVelocity().length2() > kMoving * kMoving;
}

void PhysicsSystem::Impl::ThawIfTouched(int a, int b) {
    for (const auto& [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
        const ColliderSlot& s = colliders[static_cast<std::size_t>(self)];
        if (s.childIndex < 0) continue;
        BodySlot& body = bodies[static_cast<std::size_t>(s.body)];
        if (body.frozen && Moving(other)) body.thawNext = true;
    }
}

bool PhysicsSystem::Impl::Gone(const Collider& c) const {
    if (c.IsDestroyed()) return true;
    for (const GameObject* o = &c.gameObject(); o != nullptr; o = o->Parent()) {
        if (o->IsDestroyed()) return true;
    }
    return false;
}

const std::vector<ICollisionListener*>& PhysicsSystem::Impl::Listeners(int slot) {
    ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    if (s.listenerEpoch == listenerEpoch) return s.listeners;
    s.listenerEpoch = listenerEpoch;
    s.listeners.clear();
    auto collect = [&s](const GameObject& o) {
        for (const auto& comp : o.Components()) {
            if (comp->IsDestroyed()) continue;
            if (auto* l = dynamic_cast<ICollisionListener*>(comp.get())) s.listeners.push_back(l);
        }
    };
    const GameObject& own = s.collider->gameObject();
    collect(own);
    const GameObject* bodyObject = s.bodyObject.Get();
    if (bodyObject != nullptr && bodyObject != &own) collect(*bodyObject);
    return s.listeners;
}

Vector3 PhysicsSystem::Impl::ApproachVelocity(const Collider& c) const {
    const ColliderSlot& s = colliders[static_cast<std::size_t>(c._slot)];
    if (s.childIndex >= 0 && s.body >= 0) return ToVector(bodies[static_cast<std::size_t>(s.body)].approach);
    // A kinematic solid's velocity is the one Bullet derived from its move in the step.
    const btRigidBody* rb = s.object ? btRigidBody::upcast(s.object.get()) : nullptr;
    return rb != nullptr ? ToVector(rb->getLinearVelocity()) : Vector3{};
}

void PhysicsSystem::Impl::Deliver() {
    delivered = 0;
    for (const ContactEvent& e : events) {
        Collider* a = Resolve(e.A);
        Collider* b = Resolve(e.B);
        if (a == nullptr || b == nullptr || Gone(*a) || Gone(*b)) continue;
        DeliverSide(e, *a, *b, true);
        // The first side's handlers may have destroyed either object.
        if (Resolve(e.A) == nullptr || Resolve(e.B) == nullptr || Gone(*a) || Gone(*b)) continue;
        DeliverSide(e, *b, *a, false);
        ++delivered;
    }
}

void PhysicsSystem::Impl::DeliverSide(const ContactEvent& e, Collider& self, Collider& other, bool first) {
    const std::vector<ICollisionListener*>& listeners = Listeners(self._slot);
    switch (e.Kind) {
        case ContactEventKind::TriggerEnter:
            self._enter.OnNext(&other);
            for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i]->OnTriggerEnter(other);
            break;
        case ContactEventKind::TriggerStay:
            self._stay.OnNext(&other);
            for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i]->OnTriggerStay(other);
            break;
        case ContactEventKind::TriggerExit:
            self._exit.OnNext(&other);
            for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i]->OnTriggerExit(other);
            break;
        case ContactEventKind::CollisionEnter: {
            const ContactData& d = contacts[static_cast<std::size_t>(e.Contact)];
            // The manifold's normal points toward its first object; `self` is the event's
            // first collider when `first`, and the event's first collider is the manifold's
            // first object unless the ids were swapped.
            const bool selfIsManifoldFirst = first != d.swapped;
            Collision c;
            c.OtherCollider = &other;
            c.OtherBody = other.AttachedRigidbody();
            c.Point = d.point;
            c.Normal = selfIsManifoldFirst ? d.normalOnB : -d.normalOnB;
            c.RelativeVelocity = ApproachVelocity(self) - ApproachVelocity(other);
            self._collision.OnNext(c);
            for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i]->OnCollisionEnter(c);
            break;
        }
    }
}

}  // namespace Engine
