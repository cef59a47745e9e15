#pragma once
// The player's character: steered with one finger as a floating joystick, walking at a
// fixed speed, carrying the knife ring, taking the speed-up and shield power-ups, showing
// a popup when the score grows, reporting where the rival bots are, and ending the match
// for the player when it is destroyed.

#include <string>
#include <vector>

#include "platform/di/SignalBus.h"
#include "platform/math/Vector.h"
#include "platform/reactive/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/templates/TemplateLibrary.h"
#include "platform/tween/Tween.h"
#include "player/IKnifeRingOwner.h"
#include "player/IRingCharacter.h"
#include "player/KnifeRing.h"

namespace Engine {
class Animator;
class CapsuleCollider;
class Collider;
class FieldReader;
class Input;
class NavMeshAgent;
class ParticleSystem;
class Ragdoll;
class SignalBus;
class SphereCollider;
class TemplateContext;
class TextLabel;
class Time;
class Timers;
class TrailRenderer;
class TweenSystem;
}  // namespace Engine
namespace Match {
class PlayerScoreModel;
}
namespace Profile {
class ControlSettingsManager;
class ProfilerManager;
}  // namespace Profile

namespace Player {

class WeaponConfig;
struct PlayerStartKnives;

class PlayerCharacterController : public Engine::Component, public IKnifeRingOwner, public IRingCharacter {
public:
    using Factory = Engine::TemplateFactory<PlayerCharacterController>;

    static constexpr double kDoubleTapWindow = 0.5;
    static constexpr const char* kJoystickTemplate = "JoystickView";
    static constexpr float kStickMinimum = 0.05F;  // keys or stick held at least this far steer
    static constexpr double kFootstepPeriod = 0.25;
    static constexpr float kWalkSpeed = 2.0F;  // metres per second at multiplyer 1
    static constexpr float kSpeedUpFactor = 1.5F;
    static constexpr double kSpeedUpTime = 3.0;
    static constexpr double kShieldTime = 2.0;
    static constexpr float kDeathSlowdown = 2.0F;  // real seconds from full speed to a halt
    inline static int _id = 100;

    // Node paths below the character's root (an empty path means none; the bonus collider's
    // is the root itself), and the knife template used when there is no weapon configuration.
    static auto Fields() {
        using C = PlayerCharacterController;
        return Engine::FieldList(
            Engine::NodeField("animator", &C::_animatorNode, "Body"),
            Engine::NodeField("beatIndicator", &C::_beatIndicator), Engine::NodeField("triggerSign", &C::_triggerSign),
            Engine::NodeField("coinSign", &C::_coinSign), Engine::NodeField("coinText", &C::_coinTextNode),
            Engine::NodeField("nickText", &C::_nickTextNode), Engine::NodeField("ragdoll", &C::_ragdollNode, "Body"),
            Engine::NodeField("blood", &C::_bloodNode),
            Engine::NodeField("knifeAddTrigger", &C::_knifeAddTriggerNode, "KnifePickup"),
            Engine::CustomField<C, std::string>("bonusCollider",
                                                [](C& c, const std::string* path, const Engine::FieldContext& f) {
                                                    const std::string_view p =
                                                        path != nullptr ? std::string_view(*path) : std::string_view();
                                                    c._bonusColliderNode =
                                                        f.Node(p, Engine::NodeNeed::Required)->Handle();
                                                }),
            Engine::NodeField("knives", &C::_knives, "Knives"), Engine::NodeField("trail", &C::_trailNode),
            Engine::NodeField("shields", &C::_shields), Engine::Field("knife", &C::_fallbackKnife));
    }
    void Construct(Engine::Input& input, Engine::Time& time, Engine::Timers& timers, Engine::TemplateLibrary& library,
                   Engine::SignalBus& bus, Match::PlayerScoreModel* score, Profile::ProfilerManager* profiler,
                   WeaponConfig* weapons, PlayerStartKnives* startKnives, Engine::TweenSystem* tweens,
                   Profile::ControlSettingsManager* controls);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void DestroyPlayer();
    void AnimationEventListener();
    void DeathRagdoll();

    // The knife ring's operations.
    static AnglePosition RandomCircle(Engine::Vector3 center, float radius, float a) {
        return KnifeRing::RandomCircle(center, radius, a);
    }
    [[nodiscard]] float EvalCount() const { return _ring.EvalCount(); }
    void InitKnives() { _ring.InitKnives(); }
    void AddKnife(Engine::Vector3 parentPos) { _ring.AddKnife(parentPos); }
    void AddEnemyKnife(Engine::GameObject& enemyKnife) override { _ring.AddEnemyKnife(enemyKnife); }
    void AddKnifeFromFloor(Engine::GameObject& knife) { _ring.AddKnifeFromFloor(knife); }
    void RemoveKnife(Engine::GameObject& enemyKnife) override { _ring.RemoveKnife(enemyKnife); }
    [[nodiscard]] std::vector<AngleObject>& GetKnivesList() { return _ring.GetKnivesList(); }

    // IRingCharacter
    void DeathRagdoll(bool /*playerKilled*/) override { DeathRagdoll(); }
    [[nodiscard]] const KnifeRing& Ring() const override { return _ring; }
    [[nodiscard]] bool Alive() const override { return _alive; }
    [[nodiscard]] bool GodModeOn() const override { return _godMode; }
    [[nodiscard]] float SpeedFactor() const override { return multiplyer; }
    void StruckBy(Engine::GameObject& killer) override;

    // IKnifeRingOwner: the player's hooks.
    [[nodiscard]] bool RingEnemyEquipped() const override { return false; }
    void OnRingKnifeAdding() override;
    void OnRingKnifeRemoving() override;
    [[nodiscard]] bool RingGuarded() const override { return _godMode; }
    void OnRingChanged(int knives) override;
    void OnRingKnifeLost(int knives) override;
    [[nodiscard]] bool RingPinsContainer() const override { return true; }

    [[nodiscard]] bool Walking() const { return _touch; }
    [[nodiscard]] Engine::Vector2 Force() const { return force; }
    [[nodiscard]] Engine::Vector2 FirstPressPos() const { return firstPressPos; }
    // Screen pixels between the joystick's anchor and the finger before the character steers:
    // the player's control setting, read afresh each frame so a change applies at once.
    [[nodiscard]] float JoystickThreshold() const;
    [[nodiscard]] bool FootstepsRunning() const { return static_cast<bool>(_footsteps) && !_footsteps.IsDisposed(); }
    [[nodiscard]] const std::string& CoinText() const;
    [[nodiscard]] KnifeRing& MutableRing() { return _ring; }

private:
    template <class S>
    void Fire(const S& signal);
    void ResolveComponents();
    void SubscribeBonuses();
    void SubscribeSignals();
    void ReadTouch();
    void OnTouchBegan(Engine::Vector2 position);
    void OnJoystick(Engine::Vector2 position);
    void ReadStick();
    void ShowJoystick();
    // Writes what is killing the character into the score model's recap.
    void RecordDeath();
    void CountTap();
    // Eases `force` toward a unit direction (anchor minus finger) and starts walking.
    void Steer(Engine::Vector2 direction);
    void StartFootsteps();
    void StopWalking();
    void Walk();
    void SetSpeedParameter(float value);
    void StartSpeedUp(Engine::GameObject& bonus);
    void StartShield(Engine::GameObject& bonus);
    void PlayCoinPopup(int score);
    void KeepSignUpright(Engine::GameObject* sign, float dt);
    void ReportRivals();
    void GatherStartKnives();

    // Template references.
    Engine::ObjectHandle _animatorNode, _beatIndicator, _triggerSign, _coinSign, _coinTextNode, _nickTextNode,
        _ragdollNode, _bloodNode, _knifeAddTriggerNode, _bonusColliderNode, _knives, _trailNode, _shields;
    std::string _fallbackKnife;

    // Injected.
    Engine::Input* _input = nullptr;
    Engine::Time* _time = nullptr;
    Engine::Timers* _timers = nullptr;
    Engine::TemplateLibrary* _library = nullptr;
    Engine::SignalBus* _bus = nullptr;
    Match::PlayerScoreModel* _playerScoreModel = nullptr;
    Profile::ProfilerManager* _profiler = nullptr;
    WeaponConfig* _weaponConf = nullptr;
    PlayerStartKnives* _startKnives = nullptr;
    Profile::ControlSettingsManager* _controls = nullptr;

    // Cached at set-up.
    Engine::Animator* _animator = nullptr;
    int _speedParameter = -1;
    Engine::TextLabel* _coinText = nullptr;
    Engine::TextLabel* _ncikText = nullptr;
    Engine::Ragdoll* _ragdoll = nullptr;
    Engine::ParticleSystem* _blood = nullptr;
    Engine::NavMeshAgent* _agent = nullptr;
    Engine::SphereCollider* _knifeAddTrigger = nullptr;
    Engine::Collider* _bonusCollider = nullptr;
    Engine::TrailRenderer* _trail = nullptr;
    Engine::TweenSystem* _tweens = nullptr;

    KnifeRing _ring{*this};
    Engine::Tween coin;
    int _screenTaps = 0;
    Engine::Vector2 firstPressPos;
    Engine::Vector2 force;
    Engine::Vector3 _velovityVector;
    float _smoothness = 0.005F;
    bool _touch = false;
    bool _alive = true;
    bool _dying = false;
    float multiplyer = 1.0F;
    std::string _nickName = "PLAYER";
    int _lastCoins = 0;
    std::vector<Engine::ObjectHandle> _enemyPlayers;
    bool _godMode = false;
    Engine::Disposable _shieldActive, _speedActive, _footsteps;
    bool _subscribedSignals = false;
    Engine::ObjectHandle _joystickView;
    Engine::ObjectHandle _struckBy;
};

template <class S>
void PlayerCharacterController::Fire(const S& signal) {
    if (_bus != nullptr && _bus->IsDeclared<S>()) _bus->Fire(signal);
}

}  // namespace Player
