#pragma once
// The stand-alone enemy a scene author places directly: it patrols a path of scene nodes,
// chases the player who comes near (optionally only inside its view cone) and destroys the
// player's character when its knife touches it. It has no death.

#include <string>
#include <vector>

#include "platform/di/SignalBus.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Engine {
class BoxCollider;
class FieldReader;
class MeshRenderer;
class NavMeshAgent;
class TemplateContext;
class Time;
class TweenSystem;
}  // namespace Engine

namespace Opponents {

class EnemyCharacterController : public Engine::Component {
public:
    static constexpr float kPatrolReach = 1.5F;
    static constexpr float kTurnRate = 5.0F;
    static constexpr float kConeFadeTime = 1.0F;
    static constexpr float kConeVisibleAlpha = 0.5F;

    // Node paths below the enemy's root.
    struct Def {
        std::string Knife = "Knife";
        std::string TriggerMesh;
        std::string TravelPosParent;
        float TriggerRadius = 5.0F;
        bool TriggerAngleActive = false;
        float TriggerAngle = 5.0F;
        float TriggerAngleDistance = 1.0F;
        // For scenes with no match start (the sandbox): set off on the first frame.
        bool ActiveOnStart = false;
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& d, Engine::TemplateContext& ctx);
    void Construct(Engine::SignalBus* bus, Engine::TweenSystem* tweens, Engine::Time* time);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    [[nodiscard]] bool AgentActive() const { return agentActive; }
    [[nodiscard]] int CurrentWayPoint() const { return _currentWayPoint; }
    [[nodiscard]] bool TriggerAngleVisible() const { return _triggerAngleVisible; }
    [[nodiscard]] const std::vector<Engine::ObjectHandle>& TravelPositions() const { return _travelPositions; }
    // Whether this frame's step chased the player (else it patrolled or stood).
    [[nodiscard]] bool Chasing() const { return _chasing; }
    void SetTriggerAngleActive(bool on) { _triggerAngleActive = on; }

private:
    void OnPlayerInitiated();
    void CollectPath(Engine::GameObject& node);
    void Chase(Engine::Vector3 player);
    void PatrolStep();
    void FadeCone(float alpha, bool visibleAfter);
    [[nodiscard]] bool InViewCone(Engine::Vector3 player, float distance) const;

    Engine::SignalBus* _bus = nullptr;
    Engine::TweenSystem* _tweens = nullptr;
    Engine::Time* _time = nullptr;
    Engine::SignalSubscription _initiated;
    Engine::BoxCollider* _knife = nullptr;
    Engine::MeshRenderer* _triggerMesh = nullptr;
    float _triggerRadius = 5.0F;
    bool _triggerAngleActive = false;
    float _triggerAngle = 5.0F;
    float _triggerAngleDistance = 1.0F;
    Engine::ObjectHandle _travelPosParent;
    std::vector<Engine::ObjectHandle> _travelPositions;
    bool _triggerAngleVisible = false;
    int _currentWayPoint = 1;
    Engine::ObjectHandle _player;
    bool agentActive = false;
    Engine::NavMeshAgent* _enemyAgent = nullptr;
    bool _chasing = false;
    bool _activeOnStart = false;
    // Set when the patrol nodes were taken out of the enemy's own tree, so they go with it.
    bool _ownsPath = false;
};

}  // namespace Opponents
