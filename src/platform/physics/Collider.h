#pragma once
// Base of the box, sphere and capsule colliders. A collider belongs to the nearest body at
// or above its object and moves with it; with no body above it, it is static. Trigger
// colliders report overlaps (enter, stay every physics step, exit); solid ones collide and
// report the start of contacts that involve a dynamic body. Shapes follow the object's
// scale. Changes made between steps take effect at the next physics step.

#include <cstdint>

#include "platform/math/Vector.h"
#include "platform/physics/Collision.h"
#include "platform/reactive/Observable.h"
#include "platform/scene/Component.h"

namespace Engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

    [[nodiscard]] ShapeKind Kind() const { return _kind; }
    // Centre of the shape in the object's local space.
    [[nodiscard]] Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    [[nodiscard]] bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    // The body this collider moves with, or null for a static collider.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;
    [[nodiscard]] Vector3 WorldCenter() const;

    // Streams of this collider's notifications; the value is the other collider.
    [[nodiscard]] Observable<Collider*> TriggerEnters() { return _enter.AsObservable(); }
    [[nodiscard]] Observable<Collider*> TriggerStays() { return _stay.AsObservable(); }
    [[nodiscard]] Observable<Collider*> TriggerExits() { return _exit.AsObservable(); }
    [[nodiscard]] Observable<Collision> CollisionEnters() { return _collision.AsObservable(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Its subscribers stay: they belong to the same pooled object.
    void OnPooled() override;

protected:
    explicit Collider(ShapeKind kind) : _kind(kind) {}

    // Shape sizes in local units; which ones count depends on the kind.
    struct Dimensions {
        Vector3 Size{1.0F, 1.0F, 1.0F};  // box
        float Radius = 0.5F;             // sphere, capsule
        float Height = 2.0F;             // capsule, caps included
        int Direction = 1;               // capsule axis: 0 x, 1 y, 2 z
    };
    [[nodiscard]] const Dimensions& Dims() const { return _dims; }
    void SetDims(const Dimensions& d);
    void ConfigureCommon(Vector3 center, bool isTrigger);

private:
    friend class PhysicsSystem;

    ShapeKind _kind;
    Vector3 _center;
    bool _isTrigger = false;
    Dimensions _dims;
    PhysicsSystem* _system = nullptr;
    int _slot = -1;
    Subject<Collider*> _enter;
    Subject<Collider*> _stay;
    Subject<Collider*> _exit;
    Subject<Collision> _collision;
};

}  // namespace Engine
