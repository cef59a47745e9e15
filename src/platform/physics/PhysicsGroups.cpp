// Groups: the kinematic triggers under one parent object as one compound Bullet object.

#include <algorithm>

#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/GameObject.h"

namespace Engine {

const GameObject* PhysicsSystem::Impl::GroupParentFor(int slot) const {
    const ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    if (!s.filter.trigger || s.filter.motion != Motion::Kinematic || s.body < 0) return nullptr;
    const GameObject* parent = bodies[static_cast<std::size_t>(s.body)].body->gameObject().Parent();
    if (parent == nullptr) return nullptr;
    const float reach2 = kGroupReach * kGroupReach;
    return (s.collider->WorldCenter() - parent->Transform().Position()).SqrMagnitude() <= reach2 ? parent : nullptr;
}

void PhysicsSystem::Impl::JoinGroup(int slot, const GameObject& parent) {
    ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    int g = -1;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].live && groups[i].parent == parent.Handle() && groups[i].layer == s.filter.layer) {
            g = static_cast<int>(i);
            break;
        }
    }
    if (g < 0) {
        if (!freeGroups.empty()) {
            g = freeGroups.back();
            freeGroups.pop_back();
        } else {
            g = static_cast<int>(groups.size());
            groups.emplace_back().members.reserve(kGroupMemberRoom);
            freeGroups.reserve(groups.capacity());  // a free list never outgrows its pool
        }
        GroupSlot& fresh = groups[static_cast<std::size_t>(g)];
        fresh.live = true;
        fresh.parent = parent.Handle();
        fresh.layer = s.filter.layer;
        fresh.filter = FilterInfo{-1, s.filter.layer, true, false, false, Motion::Kinematic};
        fresh.compound = std::make_unique<btCompoundShape>(true);
        fresh.object = std::make_unique<btCollisionObject>();
        fresh.object->setCollisionShape(fresh.compound.get());
        fresh.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
        fresh.object->setWorldTransform(ObjectPose(parent));
        fresh.object->setUserIndex(g);
        fresh.object->setUserIndex2(kObjectIsGroup);
        fresh.object->forceActivationState(DISABLE_DEACTIVATION);
        dynamics.addCollisionObject(fresh.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }
    GroupSlot& group = groups[static_cast<std::size_t>(g)];
    group.compound->addChildShape(ObjectPose(parent).inverse() * ColliderPose(*s.collider), s.shape.get());
    s.group = g;
    s.groupChild = static_cast<int>(group.members.size());
    group.members.push_back(slot);
}

void PhysicsSystem::Impl::LeaveGroup(int slot) {
    ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
    GroupSlot& group = groups[static_cast<std::size_t>(s.group)];
    const auto child = static_cast<std::size_t>(s.groupChild);
    // The compound swaps its last child into the hole; the member list mirrors it.
    group.compound->removeChildShapeByIndex(s.groupChild);
    group.members[child] = group.members.back();
    group.members.pop_back();
    if (child < group.members.size())
        colliders[static_cast<std::size_t>(group.members[child])].groupChild = s.groupChild;
    const int g = s.group;
    s.group = -1;
    s.groupChild = -1;
    if (!group.members.empty()) return;
    dynamics.removeCollisionObject(group.object.get());
    group.object.reset();
    group.compound.reset();
    group.live = false;
    group.parent = {};
    freeGroups.push_back(g);
}

void PhysicsSystem::Impl::SyncGroups() {
    for (GroupSlot& group : groups) {
        if (!group.live) continue;
        const GameObject* parent = group.parent.Get();
        if (parent == nullptr) continue;  // going with its members at the end of the frame
        const btTransform pose = ObjectPose(*parent);
        group.object->setWorldTransform(pose);
        const btTransform toParent = pose.inverse();
        bool moved = false;
        for (std::size_t i = 0; i < group.members.size(); ++i) {
            const int slot = group.members[i];
            ColliderSlot& s = colliders[static_cast<std::size_t>(slot)];
            const std::uint32_t version = s.collider->transform().Version();
            if (version == s.version) continue;
            s.version = version;
            const btTransform local = toParent * ColliderPose(*s.collider);
            group.compound->updateChildTransform(static_cast<int>(i), local, false);
            moved = true;
            // A member that strays from the group moves on its own from the next step.
            if (local.getOrigin().length2() > kGroupReach * kGroupReach) QueueCollider(slot);
        }
        if (moved) group.compound->recalculateLocalAabb();
    }
}

}  // namespace Engine
