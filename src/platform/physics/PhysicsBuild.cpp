// Building and rebuilding the Bullet objects of colliders and bodies, between steps.

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/GameObject.h"

namespace Engine {
namespace {

// Bullet's default box margin (0.04) is thicker than a blade; margins stay inside the box.
constexpr float kBoxMargin = 0.004F;
constexpr float kMinExtent = 1e-4F;
constexpr float kSpinningFriction = 0.05F;
constexpr float kRollingFriction = 0.001F;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float MaxOf(Vector3 v) { return std::max({v.x, v.y, v.z}); }

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis) {
    const float cylinder = height - 2.0F * radius;
    if (cylinder <= 0.0F) return std::make_unique<btSphereShape>(radius);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

template <class T>
void SwapRemove(std::vector<T>& v, std::size_t i) {
    v[i] = v.back();
    v.pop_back();
}

}  // namespace

std::unique_ptr<btCollisionShape> PhysicsSystem::Impl::MakeShape(const Collider& c, Vector3 scale) const {
    const Collider::Dimensions& d = c.Dims();
    const Vector3 s = Abs(scale);
    switch (c.Kind()) {
        case Collider::ShapeKind::Box: {
            const Vector3 h = Vector3::Scale(s, d.Size) * 0.5F;
            const btVector3 half(std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(std::min(kBoxMargin, 0.5F * std::min({half.x(), half.y(), half.z()})));
            return box;
        }
        case Collider::ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(d.Radius * MaxOf(s), kMinExtent));
        case Collider::ShapeKind::Capsule: {
            const float axisScale = d.Direction == 0 ? s.x : (d.Direction == 2 ? s.z : s.y);
            const float across =
                d.Direction == 0 ? std::max(s.y, s.z) : (d.Direction == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z));
            return MakeCapsule(std::max(d.Radius * across, kMinExtent), d.Height * axisScale, d.Direction);
        }
    }
    return nullptr;
}

void PhysicsSystem::Impl::ApplyChanges() {
    if (queuedColliders.empty() && queuedBodies.empty()) return;
    // A changed body re-places all its colliders (a switch to dynamic fuses its solids).
    for (std::size_t i = 0; i < queuedBodies.size(); ++i) {
        const BodySlot& b = bodies[static_cast<std::size_t>(queuedBodies[i])];
        for (int member : b.members) QueueCollider(member);
    }
    for (int slot : queuedColliders) Detach(slot);
    for (int slot : queuedColliders) {
        ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
        s.queued = false;
        if (s.collider == nullptr) {
            freeColliders.push_back(slot);
        } else if (s.collider->IsActiveAndEnabled() && !s.collider->IsDestroyed()) {
            Attach(slot);
        }
    }
    queuedColliders.clear();
    for (std::size_t i = 0; i < queuedBodies.size(); ++i) {
        const int slot = queuedBodies[i];
        BodySlot& b = bodies[static_cast<std::size_t>(slot)];
        b.queued = false;
        if (b.body == nullptr) {
            freeBodies.push_back(slot);
        } else {
            RebuildBody(slot);
        }
    }
    queuedBodies.clear();
}

void PhysicsSystem::Impl::Detach(int slot) {
    ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    if (s.object) RemoveOwnObject(slot);
    if (s.group >= 0) LeaveGroup(slot);
    if (s.body >= 0) {
        BodySlot& b = bodies[static_cast<std::size_t>(s.body)];
        if (s.childIndex >= 0) {
            const auto child = static_cast<std::size_t>(s.childIndex);
            // The compound swaps its last child into the hole; the list mirrors it.
            if (b.compound && static_cast<int>(child) < b.compound->getNumChildShapes()) {
                b.compound->removeChildShapeByIndex(static_cast<int>(child));
            }
            SwapRemove(b.solids, child);
            if (child < b.solids.size()) colliders[static_cast<std::size_t>(b.solids[child])].childIndex = s.childIndex;
            QueueBody(s.body);
        }
        const auto it = std::find(b.members.begin(), b.members.end(), slot);
        if (it != b.members.end()) SwapRemove(b.members, static_cast<std::size_t>(it - b.members.begin()));
    }
    s.childIndex = -1;
    s.body = -1;
    s.shape.reset();
}

int PhysicsSystem::Impl::FindBody(const GameObject& o) const {
    for (const GameObject* g = &o; g != nullptr; g = g->Parent()) {
        for (const auto& comp : g->Components()) {
            const auto* rb = dynamic_cast<const Rigidbody*>(comp.get());
            if (rb == nullptr || rb->_slot < 0 || !rb->IsActiveAndEnabled()) continue;
            if (bodies[static_cast<std::size_t>(rb->_slot)].body == rb) return rb->_slot;
        }
    }
    return -1;
}

void PhysicsSystem::Impl::Attach(int slot) {
    ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    const Collider& c = *s.collider;
    const GameObject& o = c.gameObject();
    const int body = FindBody(o);
    s.body = body;
    s.bodyObject = body >= 0 ? bodies[static_cast<std::size_t>(body)].body->gameObject().Handle() : ObjectHandle{};
    s.listenerEpoch = 0;
    s.scale = c.transform().LossyScale();
    s.version = c.transform().Version();
    s.shape = MakeShape(c, s.scale);
    s.filter.body = body;
    s.filter.layer = o.Layer();
    s.filter.trigger = c.IsTrigger();
    s.filter.never = false;
    if (body < 0) {
        s.filter.motion = s.moved ? Motion::Kinematic : Motion::Static;
    } else {
        s.filter.motion =
            bodies[static_cast<std::size_t>(body)].body->IsKinematic() ? Motion::Kinematic : Motion::Dynamic;
    }
    if (body >= 0) bodies[static_cast<std::size_t>(body)].members.push_back(slot);
    if (s.filter.motion == Motion::Dynamic && !s.filter.trigger) {
        BodySlot& b = bodies[static_cast<std::size_t>(body)];
        b.solids.push_back(slot);
        s.childIndex = static_cast<int>(b.solids.size()) - 1;
        QueueBody(body);
    } else if (const GameObject* parent = GroupParentFor(slot)) {
        JoinGroup(slot, *parent);
    } else {
        AddOwnObject(slot);
    }
}

void PhysicsSystem::Impl::AddOwnObject(int slot) {
    ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    const btTransform pose = ColliderPose(*s.collider);
    const bool moving = s.filter.motion != Motion::Static;
    if (!s.filter.trigger && moving) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0F, nullptr, s.shape.get());
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
        s.object = std::move(rb);
    } else {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (s.filter.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.object->setCollisionFlags(flags);
    }
    btCollisionObject& obj = *s.object;
    obj.setWorldTransform(pose);
    obj.setInterpolationWorldTransform(pose);
    obj.setUserIndex(slot);
    obj.setUserIndex2(kObjectIsCollider);
    // Sleeping objects make no contacts with each other: moving ones never sleep.
    obj.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (auto* rb = btRigidBody::upcast(&obj)) {
        dynamics.addRigidBody(rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    } else {
        dynamics.addCollisionObject(&obj, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }
    s.moverIndex = static_cast<int>(movers.size());
    movers.push_back(slot);
}

void PhysicsSystem::Impl::RemoveOwnObject(int slot) {
    ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    dynamics.removeCollisionObject(s.object.get());
    s.object.reset();
    const auto i = static_cast<std::size_t>(s.moverIndex);
    SwapRemove(movers, i);
    if (i < movers.size()) colliders[static_cast<std::size_t>(movers[i])].moverIndex = static_cast<int>(i);
    s.moverIndex = -1;
}

void PhysicsSystem::Impl::RemoveBodyFromWorld(BodySlot& b) {
    if (!b.inWorld) return;
    b.carriedLinear = b.frozen ? btVector3(0, 0, 0) : b.rb->getLinearVelocity();
    b.carriedAngular = b.frozen ? btVector3(0, 0, 0) : b.rb->getAngularVelocity();
    dynamics.removeRigidBody(b.rb.get());
    b.inWorld = false;
    const auto i = static_cast<std::size_t>(b.dynamicIndex);
    SwapRemove(dynamicBodies, i);
    if (i < dynamicBodies.size()) bodies[static_cast<std::size_t>(dynamicBodies[i])].dynamicIndex = static_cast<int>(i);
    b.dynamicIndex = -1;
}

void PhysicsSystem::Impl::RebuildBody(int slot) {
    BodySlot& b = bodies[static_cast<std::size_t>(slot)];
    const Rigidbody& r = *b.body;
    RemoveBodyFromWorld(b);
    const btVector3 linear = b.carriedLinear;
    const btVector3 angular = b.carriedAngular;
    b.carriedLinear = b.carriedAngular = btVector3(0, 0, 0);
    b.rb.reset();
    b.compound.reset();
    b.frozen = b.freezeNext = b.thawNext = false;
    if (!r.IsActiveAndEnabled() || r.IsKinematic()) {
        // Forces and velocities meant for a dynamic body lapse with it.
        b.force = b.impulse = btVector3(0, 0, 0);
        b.pendingForce = b.pendingVelocity = b.pendingAngular = false;
        return;
    }

    const btTransform pose = ObjectPose(r.gameObject());
    btCollisionShape* shape = BuildBodyShape(b, pose);
    const int layer =
        b.solids.empty() ? r.gameObject().Layer() : colliders[static_cast<std::size_t>(b.solids[0])].filter.layer;
    b.filter = FilterInfo{slot, layer, false, b.solids.empty(), false, Motion::Dynamic};

    btVector3 inertia(0, 0, 0);
    if (!b.solids.empty()) shape->calculateLocalInertia(r.Mass(), inertia);
    btRigidBody::btRigidBodyConstructionInfo info(r.Mass(), nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    // Per-second velocity loss to match a drag that removes drag*dt of the speed per step.
    info.m_linearDamping = 1.0F - std::exp(-r.Drag());
    info.m_angularDamping = 1.0F - std::exp(-r.AngularDrag());
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(slot);
    b.rb->setUserIndex2(kObjectIsBody);
    // Without friction about the contact normal a thin body lying on the ground spins like
    // a top for seconds and cannot fall asleep (Bullet applies it only with some rolling
    // friction as well).
    b.rb->setSpinningFriction(kSpinningFriction);
    b.rb->setRollingFriction(kRollingFriction);
    if (!r.UseGravity()) {
        b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.rb->setGravity(btVector3(0, 0, 0));
    }
    if (!b.solids.empty()) {
        // Fast thin bodies (falling blades) must not pass through what they hit.
        btVector3 lo;
        btVector3 hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const float thin = std::max(0.01F, 0.5F * (hi - lo)[(hi - lo).minAxis()]);
        b.rb->setCcdMotionThreshold(thin);
        b.rb->setCcdSweptSphereRadius(0.5F * thin);
    }
    dynamics.addRigidBody(b.rb.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    b.rb->setLinearVelocity(linear);
    b.rb->setAngularVelocity(angular);
    b.rb->activate(true);
    b.inWorld = true;
    b.dynamicIndex = static_cast<int>(dynamicBodies.size());
    dynamicBodies.push_back(slot);
    b.writtenVersion = r.transform().Version();
}

btCollisionShape* PhysicsSystem::Impl::BuildBodyShape(BodySlot& b, const btTransform& objectPose) {
    const btTransform toBody = objectPose.inverse();
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderSlot& c = colliders[static_cast<std::size_t>(b.solids[i])];
        c.childIndex = static_cast<int>(i);
        b.compound->addChildShape(toBody * ColliderPose(*c.collider), c.shape.get());
    }
    return b.compound.get();
}

// Frozen: flagged static while it sleeps. Bullet then neither integrates it nor lets the
// island step wake it; its pairs and contacts stay as they were.
void PhysicsSystem::Impl::Freeze(BodySlot& b) {
    // No mass: the solver treats it as ground for whatever lands on it until it thaws.
    b.rb->setMassProps(0.0F, btVector3(0, 0, 0));  // marks it static too
    dynamics.Park(b.rb.get());
    b.filter.frozen = true;
    // Pairs with ground and other resting bodies go; those with moving objects come back
    // in this very step's broadphase pass, so their notifications carry on.
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(b.rb->getBroadphaseHandle(),
                                                                                &dispatcher);
    b.frozen = true;
    b.freezeNext = false;
}

void PhysicsSystem::Impl::Thaw(BodySlot& b) {
    const float mass = b.body->Mass();
    btVector3 inertia(0, 0, 0);
    if (!b.solids.empty()) b.compound->calculateLocalInertia(mass, inertia);
    b.rb->setMassProps(mass, inertia);
    b.rb->updateInertiaTensor();
    dynamics.Unpark(b.rb.get());
    b.filter.frozen = false;
    // Awake again, its bounds are updated this step and its pairs found again.
    b.rb->setLinearVelocity(btVector3(0, 0, 0));
    b.rb->setAngularVelocity(btVector3(0, 0, 0));
    b.rb->activate(true);
    b.frozen = false;
    b.thawNext = false;
}

void PhysicsSystem::Impl::ResizeInPlace(int slot) {
    ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    auto* sphere = static_cast<btSphereShape*>(s.shape.get());
    sphere->setUnscaledRadius(std::max(s.collider->Dims().Radius * MaxOf(Abs(s.scale)), kMinExtent));
    if (!s.object->isActive()) dynamics.updateSingleAabb(s.object.get());
}

}  // namespace Engine
