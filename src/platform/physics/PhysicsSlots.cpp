// Slots of colliders and bodies, the change queues and the scene hooks.

#include <algorithm>

#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/GameObject.h"

namespace Engine {

int PhysicsSystem::Impl::NewColliderSlot(Collider& c) {
    int slot = 0;
    if (!freeColliders.empty()) {
        slot = freeColliders.back();
        freeColliders.pop_back();
    } else {
        if (colliders.size() > kSlotMask) throw AssertionError("too many colliders");
        slot = static_cast<int>(colliders.size());
        colliders.emplace_back();
        freeColliders.reserve(colliders.capacity());  // a free list never outgrows its pool
    }
    ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    s.collider = &c;
    s.moved = false;
    s.listenerEpoch = 0;
    return slot;
}

// The new generation makes ids taken before the call resolve to null, even after the slot is
// reused. The caller must have detached the collider from the world first, as RemoveCollider does,
// because the shape is released here.
void PhysicsSystem::Impl::FreeColliderSlot(int slot) {
    ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    s.collider = nullptr;
    // The generation shares 32 bits with the slot number, so it wraps within the bits left over.
    // It skips 0 when it wraps, which keeps slot 0 from getting the id 0.
    s.generation = (s.generation + 1U) & (0xFFFFFFFFU >> kSlotBits);
    if (s.generation == 0) s.generation = 1;
    s.shape.reset();
    s.listeners.clear();
    // A queued slot stays queued; the change pass skips free slots and releases them then.
    if (!s.queued) freeColliders.push_back(slot);
}

void PhysicsSystem::Impl::GrowBodies(std::size_t more) {
    const std::size_t from = bodies.size();
    bodies.resize(from + more);
    // Fresh slots get room for their colliders now rather than when they join at a later step;
    // handed out lowest first, as a pool growing one slot at a time would.
    for (std::size_t i = bodies.size(); i > from; --i) {
        bodies[i - 1].members.reserve(kBodyColliderRoom);
        bodies[i - 1].solids.reserve(kBodyColliderRoom);
    }
    freeBodies.reserve(bodies.size());
    for (std::size_t i = bodies.size(); i > from; --i) freeBodies.push_back(static_cast<int>(i - 1));
}

int PhysicsSystem::Impl::NewBodySlot(Rigidbody& b) {
    // The pool doubles when every slot is in use, so a match's later bodies find slots ready.
    if (freeBodies.empty()) GrowBodies(std::max<std::size_t>(bodies.size(), kFirstBodies));
    const int slot = freeBodies.back();
    freeBodies.pop_back();
    BodySlot& s = bodies[static_cast<std::size_t>(slot)];
    s.body = &b;
    s.force = s.impulse = s.velocity = s.angularVelocity = s.carriedLinear = s.carriedAngular = btVector3(0, 0, 0);
    s.pendingForce = s.pendingVelocity = s.pendingAngular = false;
    return slot;
}

void PhysicsSystem::Impl::FreeBodySlot(int slot) {
    BodySlot& b = bodies[static_cast<std::size_t>(slot)];
    // Bullet's world keeps plain pointers to the body and its shape, so the body has to leave the
    // world before `compound` and `rb` are released below.
    RemoveBodyFromWorld(b);
    // Its colliders fall back to a body further up, or become static, at the next step.
    for (int member : b.members) {
        ColliderSlot& c = colliders[static_cast<std::size_t>(member)];
        c.body = -1;
        if (c.collider != nullptr) QueueCollider(member);
    }
    // A childIndex of 0 or more tells code such as FrozenPart to look up the collider's body. As
    // that body is now -1, leaving the index set would send it outside the table.
    for (int child : b.solids) colliders[static_cast<std::size_t>(child)].childIndex = -1;
    b.members.clear();
    b.solids.clear();
    b.compound.reset();
    b.rb.reset();
    b.body = nullptr;
    ++b.generation;
    if (!b.queued) freeBodies.push_back(slot);
}

void PhysicsSystem::Impl::QueueCollider(int slot) {
    ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    // The flag keeps a slot in the queue at most once, however many changes arrive before the next
    // pass.
    if (s.queued) return;
    s.queued = true;
    queuedColliders.push_back(slot);
}

void PhysicsSystem::Impl::QueueBody(int slot) {
    BodySlot& b = bodies[static_cast<std::size_t>(slot)];
    if (b.queued) return;
    b.queued = true;
    queuedBodies.push_back(slot);
}

void PhysicsSystem::Impl::QueueSubtree(GameObject& root) {
    scratch.clear();
    root.GetComponentsInChildren<Collider>(scratch, true);
    for (Collider* c : scratch) {
        if (c->_system != nullptr && c->_slot >= 0) QueueCollider(c->_slot);
    }
}

// Packs the generation above the slot number: generation 3 and slot 5 give 3 * 2^kSlotBits + 5.
// Resolve takes the two apart again.
std::uint32_t PhysicsSystem::Impl::ColliderId(int slot) const {
    return (colliders[static_cast<std::size_t>(slot)].generation << kSlotBits) | static_cast<std::uint32_t>(slot);
}

// Gives null for a slot beyond the table, for a freed slot and for an id from an earlier holder.
// Deliver relies on this to skip colliders removed by a handler during delivery.
Collider* PhysicsSystem::Impl::Resolve(std::uint32_t id) const {
    const std::size_t slot = id & kSlotMask;
    if (slot >= colliders.size()) return nullptr;
    const ColliderSlot& s = colliders[slot];
    return s.generation == (id >> kSlotBits) ? s.collider : nullptr;
}

const FilterInfo& PhysicsSystem::Impl::FilterOf(const btCollisionObject& o) const {
    // The user index is a position in one of three tables, and user index 2 says which one, so
    // both have to be set together.
    const auto slot = static_cast<std::size_t>(o.getUserIndex());
    switch (o.getUserIndex2()) {
        case kObjectIsBody:
            return bodies[slot].filter;
        case kObjectIsGroup:
            return groups[slot].filter;
        default:
            return colliders[slot].filter;
    }
}

// Children are listed in the order of the compound's child shapes. With solids {7, 9}, child 1
// gives slot 9; a child of -1 or past the end falls back to slot 7. The result is -1 when there
// are no children, so callers must check for it.
int PhysicsSystem::Impl::ColliderSlotOf(const btCollisionObject& o, int childIndex) const {
    const int kind = o.getUserIndex2();
    if (kind == kObjectIsCollider) return o.getUserIndex();
    const std::vector<int>& children = kind == kObjectIsBody
                                           ? bodies[static_cast<std::size_t>(o.getUserIndex())].solids
                                           : groups[static_cast<std::size_t>(o.getUserIndex())].members;
    if (children.empty()) return -1;
    const auto child = childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size()
                           ? static_cast<std::size_t>(childIndex)
                           : 0U;
    return children[child];
}

void PhysicsSystem::Impl::OnComponentAdded(Component& c) {
    // Raising the epoch makes every cached listener list stale at once; Listeners rebuilds each
    // one when it is next asked for.
    if (dynamic_cast<ICollisionListener*>(&c) != nullptr) ++listenerEpoch;
}

void PhysicsSystem::Impl::OnComponentDestroyed(Component& c) {
    if (dynamic_cast<ICollisionListener*>(&c) != nullptr) ++listenerEpoch;
}

void PhysicsSystem::Impl::OnParentChanged(GameObject& o) {
    // A new parent can mean a different body or pose for every collider below. An object with
    // neither components nor children has no colliders, so the walk is skipped.
    if (!o.Components().empty() || o.Transform().ChildCount() > 0) QueueSubtree(o);
}

void PhysicsSystem::Impl::OnLayerChanged(GameObject& o) {
    for (const auto& c : o.Components()) {
        auto* col = dynamic_cast<Collider*>(c.get());
        if (col == nullptr || col->_system == nullptr || col->_slot < 0) continue;
        ColliderSlot& s = colliders[static_cast<std::size_t>(col->_slot)];
        // A layer that meets the same layers as the old one changes no pair: keep the
        // objects and pairs as they are (a knife turning pickable changes layer this way).
        const bool sameMask = settings.CollisionMask(s.filter.layer) == settings.CollisionMask(o.Layer());
        // A slot that is already queued is not patched here; it takes the path below, where
        // QueueCollider returns at once.
        if (sameMask && !s.queued) {
            s.filter.layer = o.Layer();
            if (s.childIndex >= 0 && s.body >= 0) {
                BodySlot& b = bodies[static_cast<std::size_t>(s.body)];
                // Pair filtering reads the body's filter, not the child's, and the body's layer
                // follows its first solid. Without this the two would disagree after the change.
                if (!b.solids.empty() && b.solids.front() == col->_slot) b.filter.layer = o.Layer();
            }
            continue;
        }
        QueueCollider(col->_slot);
    }
}

}  // namespace Engine
