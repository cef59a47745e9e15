#pragma once
// An agent on the walkable mesh that moves its object every frame on game time: toward its
// destination at its speed, accelerating and stopping as set, turning to face where it
// walks, keeping clear of other agents. Enabling it places it at the nearest mesh point to
// where its object stands; moving the object by hand places it there again. A destination
// it cannot reach takes it as near as the mesh allows.

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

class NavigationSystem;

// How hard an agent works to steer around other agents; costlier the higher.
enum class AvoidanceQuality { None, Low, Medium, Good, High };

class NavMeshAgent : public Component {
public:
    struct Def {
        float Speed = 3.5F;
        float Acceleration = 8.0F;
        float AngularSpeed = 120.0F;  // degrees per second
        float StoppingDistance = 0.0F;
        float Radius = 0.3F;
        float Height = 2.0F;
        bool UpdateRotation = true;
        AvoidanceQuality Avoidance = AvoidanceQuality::Good;  // "None", "Low", "Medium", "Good", "High"
        void Read(const FieldReader& r);
    };
    void Configure(const Def& d);

    [[nodiscard]] float Speed() const { return _speed; }
    void SetSpeed(float speed);
    [[nodiscard]] float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    [[nodiscard]] float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    [[nodiscard]] float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);
    [[nodiscard]] float Height() const { return _height; }
    [[nodiscard]] bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }
    [[nodiscard]] AvoidanceQuality Avoidance() const { return _avoidance; }
    void SetAvoidance(AvoidanceQuality quality);

    // Starts walking to `target` (taken to the nearest mesh point); false with no mesh or
    // while the agent is not on it. Setting the same destination again costs nothing.
    bool SetDestination(Vector3 target);
    [[nodiscard]] Vector3 Destination() const { return _destination; }
    [[nodiscard]] bool HasDestination() const { return _hasDestination; }
    // Stops walking; the agent slows down where it is.
    void ResetPath();
    [[nodiscard]] Vector3 Velocity() const;
    // Straight-line distance to the destination (0 with none).
    [[nodiscard]] float RemainingDistance() const;
    [[nodiscard]] bool IsOnNavMesh() const;
    // Moves by `offset` along the mesh surface, sliding along its edges.
    void Move(Vector3 offset);
    // Places the agent (and its object) at `position` on the mesh.
    bool Warp(Vector3 position);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    void ParametersChanged();

    float _speed = 3.5F;
    float _acceleration = 8.0F;
    float _angularSpeed = 120.0F;
    float _stoppingDistance = 0.0F;
    float _radius = 0.3F;
    float _height = 2.0F;
    bool _updateRotation = true;
    AvoidanceQuality _avoidance = AvoidanceQuality::Good;
    Vector3 _destination;
    bool _hasDestination = false;
    NavigationSystem* _system = nullptr;
    int _slot = -1;
};

}  // namespace Engine
