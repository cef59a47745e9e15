#pragma once
// What a collision or a query reports about the other side.

#include "platform/math/Vector.h"

namespace Engine {

class Collider;
class Rigidbody;
class GameObject;

// A solid contact that began this physics step, as seen from one of its two colliders.
struct Collision {
    Collider* OtherCollider = nullptr;  // never null while the notification is delivered
    Rigidbody* OtherBody = nullptr;     // the body the other collider belongs to, if any
    Vector3 Point;                      // world position of the deepest contact point
    Vector3 Normal;                     // world normal at the contact, pointing toward this side
    Vector3 RelativeVelocity;           // this side's velocity minus the other side's

    [[nodiscard]] GameObject& OtherObject() const;
};

struct RaycastHit {
    Collider* HitCollider = nullptr;
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0.0F;
};

// Whether a query sees trigger colliders.
enum class TriggerQuery { Ignore, Collide };

// How AddForce treats its argument: a force over one physics step (the default), an
// acceleration over one step, an impulse, or a change of velocity.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace Engine
