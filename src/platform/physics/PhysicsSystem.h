#pragma once
// The physics world: bodies and colliders of the scene simulated with fixed steps, trigger
// and collision notifications delivered after each step, and queries. Bullet does the
// work underneath; nothing of it shows here.
//
// Pairs that are tracked: a trigger against any collider unless both are static, and two
// solid colliders when at least one belongs to a dynamic body and at least one has a
// collision listener or subscriber. Colliders of one body never meet each other, nor do the
// triggers of kinematic bodies that are children of one object (a ring of knives under its
// container moves as one group). The layer collision matrix filters every pair.
//
// A dynamic body that comes to rest sleeps after half a second; while it sleeps it costs
// almost nothing, still meets triggers and carries what lands on it, and wakes when
// something moving touches it, when a force or velocity is given to it, or when its object
// is moved by hand.
//
// Notifications of a step go out in this order once the step is over: enters, stays, exits;
// each to both colliders (their streams and the listeners on their objects). A pair whose
// collider or object has been destroyed reports nothing more, not even an exit; a collider
// that is disabled, switched between trigger and solid, or filtered away reports its exits.

#include <memory>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSettings.h"

namespace Engine {

class World;
class Collider;
class Rigidbody;

class PhysicsSystem {
public:
    PhysicsSystem(World& world, PhysicsSettings settings);
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;
    ~PhysicsSystem();

    // Brings the world up to date with the scene, advances it by `dt` seconds and delivers
    // the notifications of the step.
    void Step(float dt);

    [[nodiscard]] const PhysicsSettings& Settings() const;
    [[nodiscard]] Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);

    // Queries see the world as it stood after the last step. Results go into `out`
    // (cleared first) so that callers can reuse one buffer.
    int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, LayerMask layers = LayerMask::All(),
                      TriggerQuery triggers = TriggerQuery::Collide);
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                 LayerMask layers = LayerMask::All(), TriggerQuery triggers = TriggerQuery::Ignore);
    // The collider on `layers` whose surface is nearest to `point` within `radius`, or null.
    Collider* Nearest(Vector3 point, float radius, LayerMask layers, TriggerQuery triggers = TriggerQuery::Collide,
                      float* distance = nullptr);

    struct Stats {
        int Objects = 0;  // collision objects in the world
        int DynamicBodies = 0;
        int AwakeBodies = 0;    // dynamic bodies that are not asleep
        int TrackedPairs = 0;   // overlapping or touching pairs after the last step
        int Notifications = 0;  // delivered in the last step
    };
    [[nodiscard]] Stats LastStepStats() const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;

    int AddCollider(Collider& c);
    void RemoveCollider(int slot);
    // The collider was enabled, disabled or switched; `shapeOnly` for a mere size change.
    void ColliderChanged(int slot, bool shapeOnly);
    [[nodiscard]] Rigidbody* AttachedBody(int slot) const;

    int AddBody(Rigidbody& b);
    void RemoveBody(int slot);
    void BodyChanged(int slot);
    void AddForce(int slot, Vector3 force, ForceMode mode);
    [[nodiscard]] Vector3 Velocity(int slot, bool angular) const;
    void SetVelocity(int slot, Vector3 velocity, bool angular);
    [[nodiscard]] bool IsSleeping(int slot) const;
    void WakeUp(int slot);

    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
