#pragma once
// The rival bot: a computer-driven fighter on the player's knife rules. Its own code does
// not steer it: it feeds its behaviour tree a few named variables, reports its ring to the
// rest of the game, and carries out pickups, power-ups and death.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "enemies/SimpleEnemy.h"
#include "platform/bt/Blackboard.h"
#include "platform/di/SignalBus.h"
#include "platform/math/Vector.h"
#include "platform/reactive/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/templates/TemplateLibrary.h"
#include "player/IKnifeRingOwner.h"
#include "player/IRingCharacter.h"
#include "player/KnifeRing.h"

namespace Engine {
class Animator;
class BehaviourTree;
class Collider;
class FieldReader;
class NavMeshAgent;
class ParticleSystem;
class Ragdoll;
class SphereCollider;
class TemplateContext;
class TextLabel;
class Time;
class Timers;
class TrailRenderer;
class PhysicsSystem;
class TweenSystem;
}  // namespace Engine
namespace Match {
class PlayerScoreModel;
}
namespace Player {
class WeaponConfig;
}
namespace Signals {
struct OnKnviesUiUpdateSignal;
struct OnMostPowerfulPlayerSignal;
}  // namespace Signals

// Tree variables by bot index: an array of objects, each of numbers by variable name.
template <>
struct Engine::FieldValue<std::vector<std::vector<std::pair<std::string, float>>>> {
    static void Read(const FieldReader& r, std::string_view key,
                     std::vector<std::vector<std::pair<std::string, float>>>& out);
};

namespace Opponents {

class PlayerEnemy : public SimpleEnemy, public Player::IKnifeRingOwner, public Player::IRingCharacter {
public:
    using Factory = Engine::TemplateFactory<PlayerEnemy>;

    static constexpr float kWalkSpeed = 1.6F;
    static constexpr float kSpeedUpSpeed = 2.5F;
    static constexpr double kSpeedUpTime = 3.0;
    static constexpr double kShieldTime = 2.0;
    static constexpr double kAttackPlayerDelay = 60.0;
    static constexpr std::size_t kTimedEffects = 4;  // speed-up, shield, fall, fade
    static constexpr double kFadeDelay = 2.0;
    static constexpr double kFadeTime = 1.0;
    static constexpr int kPlayerReportId = 100;
    static constexpr int kBots = 4;

    using Temperaments = std::vector<std::vector<std::pair<std::string, float>>>;
    // The enemy's fields, then node paths below the bot's root (an empty path means none),
    // the ring knife template used when there is no weapon configuration, and the tree
    // variables by bot index (each bot's temperament).
    static auto Fields() {
        using C = PlayerEnemy;
        return std::tuple_cat(
            SimpleEnemy::Fields(),
            Engine::FieldList(
                Engine::NodeField("triggerSign", &C::_triggerSign), Engine::NodeField("nickText", &C::_nickTextNode),
                Engine::NodeField("knifeAddTrigger", &C::_knifeAddTriggerNode, "KnifePickup"),
                Engine::NodeField("bonusCollider", &C::_bonusColliderNode, "Bonus"),
                Engine::NodeField("knives", &C::_knives, "Knives"), Engine::NodeField("trail", &C::_trailNode),
                Engine::NodeField("shields", &C::_shields), Engine::Field("knife", &C::_fallbackKnife),
                Engine::Field("temperaments", &C::_temperaments)));
    }
    void Construct(Engine::Time& time, Engine::Timers& timers, Engine::TemplateLibrary& library, Engine::SignalBus* bus,
                   Match::PlayerScoreModel* score, Player::WeaponConfig* weapons, Engine::TweenSystem* tweens,
                   Engine::PhysicsSystem* physics);
    // What the bot's look-around queries; null when the run has no physics.
    [[nodiscard]] Engine::PhysicsSystem* Physics() const { return _physics; }

    // `param` = [index (int), nickname (std::string), colour (Engine::Color)].
    void Initialize(const EnemyParams& param, const EnemyActions& actions) override;

    void Update() override;
    void LateUpdate() override;

    void SetPowerful(const Signals::OnMostPowerfulPlayerSignal& e);
    void SetMostPowerful(const Signals::OnKnviesUiUpdateSignal& e);

    // The knife ring's operations.
    void InitKnives() { _ring.InitKnives(); }
    void AddKnife(Engine::Vector3 parentPos) { _ring.AddKnife(parentPos); }
    void AddKnifeFromFloor(Engine::GameObject& knife) { _ring.AddKnifeFromFloor(knife); }
    [[nodiscard]] std::vector<Player::AngleObject>& GetKnivesList() { return _ring.GetKnivesList(); }

    // IRingCharacter
    void RemoveKnife(Engine::GameObject& knife) override { _ring.RemoveKnife(knife); }
    void AddEnemyKnife(Engine::GameObject& enemyKnife) override { _ring.AddEnemyKnife(enemyKnife); }
    void DeathRagdoll(bool playerKilled) override;
    [[nodiscard]] const Player::KnifeRing& Ring() const override { return _ring; }
    [[nodiscard]] bool Alive() const override { return _alive; }
    [[nodiscard]] bool GodModeOn() const override { return _godMode; }
    [[nodiscard]] float SpeedFactor() const override;

    // IKnifeRingOwner: a bot's hooks.
    [[nodiscard]] bool RingEnemyEquipped() const override { return true; }
    void OnRingKnifeAdding() override {}
    void OnRingKnifeRemoving() override {}
    [[nodiscard]] bool RingGuarded() const override { return _godMode; }
    void OnRingChanged(int knives) override;
    void OnRingKnifeLost(int /*knives*/) override {}
    [[nodiscard]] bool RingPinsContainer() const override { return false; }

    [[nodiscard]] int Id() const { return _id; }
    [[nodiscard]] const std::string& NickName() const { return _nickName; }
    [[nodiscard]] int FighterId() const override { return _id; }
    [[nodiscard]] std::string FighterName() const override { return _nickName; }
    [[nodiscard]] Engine::Color FighterColor() const override { return LabelColor(); }
    [[nodiscard]] int KnivesHeld() const { return static_cast<int>(_ring.GetKnivesList().size()); }
    [[nodiscard]] const std::array<int, kBots>& Ids() const { return ids; }
    [[nodiscard]] bool AgentActive() const { return _agentActive; }
    // The fighter the last leader report named (-1 before any).
    [[nodiscard]] int LeaderId() const { return _leaderId; }
    [[nodiscard]] Engine::BehaviourTree* Tree() const { return _enemyTree; }
    // The row of tree variables this bot plays by (its temperament); empty without one.
    [[nodiscard]] const std::vector<std::pair<std::string, float>>& Temperament() const;
    [[nodiscard]] Engine::Color LabelColor() const;
    [[nodiscard]] const std::string& KnifeTemplate() const { return _ring.KnifeTemplate(); }

private:
    // Shows the bot's own mark on the sign at its feet, in its colour.
    void ShowMark(Engine::Color colour);
    struct Keys {
        Engine::BlackboardKey CurrentSpeed, AttackPlayer, IsMostPowerful, IsLessPowerfull, PlayerKnivesPercent;
    };
    template <class S>
    void Fire(const S& signal);
    void ResolveComponents();
    void ResolveKeys();
    void ApplyTemperament();
    void Subscribe();
    void StartSpeedUp(Engine::GameObject& bonus);
    void StartShield(Engine::GameObject& bonus);
    void EndShield();
    void SetTreeFloat(Engine::BlackboardKey key, float value);
    void SetTreeBool(Engine::BlackboardKey key, bool value);
    void KeepSignUpright();
    void FadeOut();

    // Template references.
    Engine::ObjectHandle _triggerSign, _nickTextNode, _knifeAddTriggerNode, _bonusColliderNode, _knives, _trailNode,
        _shields;
    std::string _fallbackKnife;
    Temperaments _temperaments;

    // Injected.
    Engine::Time* _time = nullptr;
    Engine::Timers* _timers = nullptr;
    Engine::TemplateLibrary* _library = nullptr;
    Engine::SignalBus* _bus = nullptr;
    Match::PlayerScoreModel* _playerScoreModel = nullptr;
    Player::WeaponConfig* _weaponsConf = nullptr;

    // Resolved at set-up.
    int _speedParameter = -1;
    Engine::TextLabel* _ncikText = nullptr;
    Engine::SphereCollider* _knifeAddTrigger = nullptr;
    Engine::Collider* _bonusCollider = nullptr;
    Engine::TrailRenderer* _trail = nullptr;
    Engine::BehaviourTree* _enemyTree = nullptr;
    Engine::TweenSystem* _tweens = nullptr;
    Engine::PhysicsSystem* _physics = nullptr;
    Keys _keys;

    Player::KnifeRing _ring{*this};
    std::string _nickName;
    int _id = 0;
    int _leaderId = -1;
    bool _agentActive = false;
    bool _alive = true;
    bool _godMode = false;
    bool _initialized = false;
    std::array<int, kBots> ids{0, 0, 0, 0};
    std::vector<Engine::SignalSubscription> _signals;
};

}  // namespace Opponents
