#pragma once
// The path-walking enemy: idle until the match begins, then walks for ever around the
// corner points it was given. It never strikes; a ring knife kills it at a touch and its
// hand weapon joins the killer's ring.

#include <vector>

#include "enemies/SimpleEnemy.h"
#include "platform/di/SignalBus.h"
#include "platform/templates/TemplateLibrary.h"
#include "player/AngleObject.h"
#include "player/IRingCharacter.h"

namespace Engine {
class Timers;
class TweenSystem;
}  // namespace Engine

namespace Opponents {

class TravelerEnemy : public SimpleEnemy, public Player::IRingPrey {
public:
    using Factory = Engine::TemplateFactory<TravelerEnemy>;

    static constexpr float kCornerReach = 2.0F;  // metres from a corner that count as reached
    static constexpr double kFadeDelay = 2.0;
    static constexpr float kFadeTime = 1.0F;
    static constexpr double kHitCooldown = 0.5;
    static constexpr std::size_t kTimedSteps = 3;  // hit cooldown, fade, end of the fade

    void Construct(Engine::SignalBus* bus, Engine::Timers* timers, Engine::TemplateLibrary* library,
                   Engine::TweenSystem* tweens);

    void Initialize(const EnemyParams& param, const EnemyActions& actions) override;
    void Update() override;

    // The end of the hit animation; it only restarts a short cooldown with no visible effect.
    void HandleHitEvent();

    // Player::IRingPrey; a dead enemy hands out no weapon, so two knives cannot both take it.
    [[nodiscard]] Engine::GameObject* WeaponObject() override { return _alive ? WeaponObjectNode() : nullptr; }
    void DeathRagdoll() override;

    [[nodiscard]] bool AgentActive() const { return _agentActive; }
    [[nodiscard]] bool Alive() const { return _alive; }
    [[nodiscard]] int CurrentWayPoint() const { return _currentWayPoint; }

private:
    void PathStep();
    void FadeOut();

    Engine::SignalBus* _bus = nullptr;
    Engine::SignalSubscription _initiated;
    Engine::Timers* _timers = nullptr;
    std::vector<Player::AngleObject> _knivesObjects;
    bool _agentActive = false;
    bool _alive = true;
    int _currentWayPoint = 0;
    int _attackCalls = 0;
    int _speedParam = -1;
};

}  // namespace Opponents
