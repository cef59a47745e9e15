#pragma once
// Internal to the physics module: the Bullet world and the bookkeeping that ties it to the
// scene. Only the module's own sources include this header.
//
// How colliders map onto Bullet objects:
//   - the solid colliders of a dynamic body form one compound shape of one btRigidBody;
//   - every other collider (triggers, solids of kinematic bodies, static colliders) is an
//     object of its own, moved to its collider's pose before each step when it moved;
//     kinematic solids are kinematic btRigidBody objects so that they push dynamic ones.
//   - trigger colliders of kinematic bodies that are children of one object (the knives of
//     a ring under its container) form one group: a single compound object that follows
//     that object, each collider a child of it. Bullet then tracks one object per ring
//     instead of one per knife; the child index names the collider. Members of a group do
//     not meet each other.
// Bullet objects carry their slot in the user index and what kind of slot in user index 2.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BulletHeap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/ICollisionListener.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerOverlap.h"
#include "platform/scene/World.h"

namespace Engine {

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

// What the pair filter needs to know of one Bullet object.
struct FilterInfo {
    int body = -1;  // body slot the collider moves with; -1 when static
    int layer = 0;
    bool trigger = false;
    bool never = false;   // meets nothing (a dynamic body without solid colliders)
    bool frozen = false;  // a resting dynamic body: meets only what moves
    Motion motion = Motion::Static;
};

// Bullet's world with one addition: a resting body can leave the list of bodies that every
// step integrates, damps and clears, without leaving the world or its pairs.
class RestingAwareWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void Park(btRigidBody* b) { m_nonStaticRigidBodies.remove(b); }
    void Unpark(btRigidBody* b) { m_nonStaticRigidBodies.push_back(b); }
};

struct ColliderSlot {
    // Listeners a slot has room for from the start: a knife's own and its body's.
    static constexpr std::size_t kListenerRoom = 2;
    ColliderSlot() { listeners.reserve(kListenerRoom); }

    Collider* collider = nullptr;  // null while the slot is free
    std::uint32_t generation = 1;
    bool queued = false;
    bool moved = false;   // a static collider seen moving: kinematic from then on
    int body = -1;        // attached body slot, -1 when static or not built
    int childIndex = -1;  // place in the body's compound; -1 with an object of its own
    int moverIndex = -1;  // place in the mover list
    int group = -1;       // group slot when part of a group
    int groupChild = -1;  // child index in the group's compound
    FilterInfo filter;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for kinematic solids
    std::uint32_t version = 0;
    Vector3 scale{1.0F, 1.0F, 1.0F};
    std::vector<ICollisionListener*> listeners;
    std::uint32_t listenerEpoch = 0;
    ObjectHandle bodyObject;  // the body's object as last attached; its listeners hear exits after a detach
};

struct BodySlot {
    Rigidbody* body = nullptr;  // null while the slot is free
    std::uint32_t generation = 1;
    bool queued = false;
    bool inWorld = false;
    bool wasActive = false;
    // A body that has come to rest is frozen: kept in the world as a static object that only
    // moving objects meet, out of the per-step lists, so that thousands of lying bodies cost
    // little and kinematic bodies passing near one (as Bullet's island step would) do not
    // wake it. A real touch by something moving, a force or a hand move thaws it.
    bool frozen = false;
    bool freezeNext = false;
    bool thawNext = false;
    int dynamicIndex = -1;     // place in the dynamic list
    std::vector<int> members;  // attached collider slots
    std::vector<int> solids;   // compound children, in child order
    FilterInfo filter;
    // The body's solid colliders as one compound in the body's own frame (even a single
    // one: the body keeps its object's origin as its centre of mass).
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::uint32_t writtenVersion = 0;
    btVector3 force{0, 0, 0};
    btVector3 impulse{0, 0, 0};
    btVector3 velocity{0, 0, 0};
    btVector3 angularVelocity{0, 0, 0};
    btVector3 approach{0, 0, 0};       // velocity as the last step began: what contacts report
    btVector3 carriedLinear{0, 0, 0};  // velocity kept across a rebuild
    btVector3 carriedAngular{0, 0, 0};
    bool pendingForce = false;
    bool pendingVelocity = false;
    bool pendingAngular = false;
};

// Kinematic triggers moving together under one parent object.
struct GroupSlot {
    ObjectHandle parent;  // the object the group follows
    int layer = 0;
    bool live = false;
    std::vector<int> members;  // collider slots, in child order
    FilterInfo filter;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
};

struct ContactData {
    Vector3 point;
    Vector3 normalOnB;  // from the manifold's second object toward its first
    bool swapped;       // the pair's first collider is the manifold's second object
};

constexpr int kObjectIsCollider = 0;
constexpr int kObjectIsBody = 1;
constexpr int kObjectIsGroup = 2;
// A kinematic trigger farther than this from its body's parent moves on its own.
constexpr float kGroupReach = 4.0F;

// Collider ids in pairs and events: 20 bits of slot, 12 of generation.
constexpr std::uint32_t kSlotBits = 20;
constexpr std::uint32_t kSlotMask = (1U << kSlotBits) - 1U;
// Colliders a body slot has room for when it is first made (a knife: blade and trigger).
constexpr std::size_t kBodyColliderRoom = 4;
// Body slots the pool first makes at once.
constexpr std::size_t kFirstBodies = 64;
// Colliders a group has room for when it is first made: a whole ring of knives, however big
// it grows in a match.
constexpr std::size_t kGroupMemberRoom = 256;
// Entries the per-step lists (contacts, query candidates, dynamic bodies) start with room for.
constexpr std::size_t kStepListRoom = 512;

struct PhysicsSystem::Impl final : btOverlapFilterCallback, IWorldListener {
    Impl(World& w, PhysicsSettings s);
    ~Impl() override;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // btOverlapFilterCallback
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    // IWorldListener
    void OnComponentAdded(Component& c) override;
    void OnComponentDestroyed(Component& c) override;
    void OnParentChanged(GameObject& o) override;
    void OnLayerChanged(GameObject& o) override;

    // Slots (PhysicsSlots.cpp).
    int NewColliderSlot(Collider& c);
    void FreeColliderSlot(int slot);
    void GrowBodies(std::size_t more);
    int NewBodySlot(Rigidbody& b);
    void FreeBodySlot(int slot);
    void QueueCollider(int slot);
    void QueueBody(int slot);
    void QueueSubtree(GameObject& root);
    [[nodiscard]] std::uint32_t ColliderId(int slot) const;
    [[nodiscard]] Collider* Resolve(std::uint32_t id) const;
    [[nodiscard]] const FilterInfo& FilterOf(const btCollisionObject& o) const;
    [[nodiscard]] int ColliderSlotOf(const btCollisionObject& o, int childIndex) const;

    // Building the Bullet side (PhysicsBuild.cpp).
    void ApplyChanges();
    void Detach(int slot);
    void Attach(int slot);
    void RebuildBody(int slot);
    btCollisionShape* BuildBodyShape(BodySlot& b, const btTransform& objectPose);
    void AddOwnObject(int slot);
    void RemoveOwnObject(int slot);
    void RemoveBodyFromWorld(BodySlot& b);
    void ResizeInPlace(int slot);
    void Freeze(BodySlot& b);
    void Thaw(BodySlot& b);

    // Groups (PhysicsGroups.cpp).
    [[nodiscard]] const GameObject* GroupParentFor(int slot) const;
    void JoinGroup(int slot, const GameObject& parent);
    void LeaveGroup(int slot);
    void SyncGroups();
    [[nodiscard]] int FindBody(const GameObject& o) const;
    [[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vector3 scale) const;

    // Each step (PhysicsStep.cpp).
    void Step(float dt);
    void SyncMovers();
    void SyncDynamicBodies();
    void WriteBackDynamicBodies();
    void ApplyPending(BodySlot& b);
    void CollectPairs();
    void Deliver();
    void DeliverSide(const ContactEvent& e, Collider& self, Collider& other, bool first);
    [[nodiscard]] bool Gone(const Collider& c) const;
    [[nodiscard]] bool Moving(int colliderSlot) const;
    [[nodiscard]] bool WantsCollisions(int colliderSlot);
    [[nodiscard]] bool FrozenPart(int colliderSlot) const;
    void ThawIfTouched(int a, int b);
    [[nodiscard]] Vector3 ApproachVelocity(const Collider& c) const;
    const std::vector<ICollisionListener*>& Listeners(int slot);

    // First of all: Bullet's allocations go to the recycling heap before any is made.
    struct HeapInstaller {
        HeapInstaller() { BulletHeap::Install(); }
    } heapInstaller;
    World& world;
    PhysicsSettings settings;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    RestingAwareWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    TriggerOverlapFuncs triggerOverlap;

    std::vector<ColliderSlot> colliders;
    std::vector<int> freeColliders;
    std::vector<BodySlot> bodies;
    std::vector<int> freeBodies;
    std::vector<int> queuedColliders;
    std::vector<int> queuedBodies;
    std::vector<int> movers;  // collider slots with an object of their own
    std::vector<GroupSlot> groups;
    std::vector<int> freeGroups;
    std::vector<int> dynamicBodies;  // body slots in the world as dynamic bodies

    ContactTracker tracker;
    std::vector<ContactData> contacts;
    std::vector<ContactEvent> events;
    std::uint32_t listenerEpoch = 1;
    std::vector<Collider*> scratch;
    std::vector<const btCollisionObject*> candidates;
    int delivered = 0;
    bool stepping = false;
};

// Pose of a collider's shape in the world: its object's pose with the centre offset.
btTransform ColliderPose(const Collider& c);
// Pose of a body's object (scale is not part of a pose).
btTransform ObjectPose(const GameObject& o);
Vector3 ToVector(const btVector3& v);
btVector3 ToBt(Vector3 v);

}  // namespace Engine
