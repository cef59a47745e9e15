#pragma once
// Implemented by components that want trigger and collision notifications of the colliders
// on their object (and, on a body's object, of the colliders of that body). Delivered after
// each physics step, never from inside the physics library.

namespace Engine {

class Collider;
struct Collision;

class ICollisionListener {
public:
    virtual ~ICollisionListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // Every physics step while the two overlap, the step of entering included.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
};

}  // namespace Engine
