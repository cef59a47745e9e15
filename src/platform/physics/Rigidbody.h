#pragma once
// A physics body on a scene object. Kinematic bodies are moved by setting the object's
// transform and push dynamic bodies they meet; dynamic bodies are moved by the physics
// steps (gravity, forces, contacts) and write their pose back to the object after each
// step. Moving a dynamic body's object by hand teleports it. The body's colliders are the
// colliders on its object and below it, down to the next body.

#include "platform/math/Vector.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

class PhysicsSystem;

class Rigidbody : public Component {
public:
    struct Def {
        float Mass = 1.0F;
        bool IsKinematic = false;
        bool UseGravity = true;
        float Drag = 0.0F;
        float AngularDrag = 0.05F;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& d);

    [[nodiscard]] float Mass() const { return _mass; }
    void SetMass(float mass);
    [[nodiscard]] bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    [[nodiscard]] bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    [[nodiscard]] float Drag() const { return _drag; }
    void SetDrag(float drag);
    [[nodiscard]] float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    // Acts at the next physics step; ignored by kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    [[nodiscard]] Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    [[nodiscard]] Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    // A resting dynamic body sleeps until something touches or pushes it.
    [[nodiscard]] bool IsSleeping() const;
    void WakeUp();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPooled() override;

private:
    friend class PhysicsSystem;
    void Changed();

    float _mass = 1.0F;
    bool _kinematic = false;
    bool _useGravity = true;
    float _drag = 0.0F;
    float _angularDrag = 0.05F;
    PhysicsSystem* _system = nullptr;
    int _slot = -1;
};

}  // namespace Engine
