#include "bots/BotActions.h"

#include <cmath>

#include "bots/BotModule.h"
#include "bots/PlayerEnemy.h"
#include "core/Tags.h"
#include "platform/base/Random.h"
#include "platform/bt/BtNodeRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/IRingCharacter.h"

namespace Opponents {

using Engine::NodeStatus;
using Engine::PortDecl;
using Engine::PortType;

namespace {

Engine::NavMeshAgent* AgentOf(const Engine::BtContext& c) {
    Engine::GameObject* o = c.OwnerOrNull();
    return o != nullptr ? o->GetComponent<Engine::NavMeshAgent>() : nullptr;
}

bool Steer(Engine::NavMeshAgent* agent, Engine::Vector3 to, float speed) {
    if (agent == nullptr || !agent->IsActiveAndEnabled()) return false;
    if (agent->Speed() != speed) agent->SetSpeed(speed);
    // Small changes of goal are not worth a new path.
    if (!agent->HasDestination() || (agent->Destination() - to).SqrMagnitude() > 0.09F) agent->SetDestination(to);
    return true;
}

Engine::Vector3 Flat(Engine::Vector3 v) { return {v.x, 0.0F, v.z}; }

}  // namespace

RivalStance JudgeRival(const BotSighting& me, int id, int theirs, bool isPlayer) {
    const float lead = static_cast<float>(me.MyKnives - theirs);
    const float fleeMargin = me.Safe ? std::min(me.FleeMargin, 0.0F) : me.FleeMargin;
    if (-lead >= fleeMargin && theirs > 0) return RivalStance::Avoid;
    // The leader is dangerous to all but itself, even when only a little ahead.
    if (!me.IsMostPowerful && id == me.LeaderId && theirs > me.MyKnives) return RivalStance::Avoid;
    if (isPlayer && (!me.AttackPlayer || me.PlayerKnivesPercent < me.PlayerHuntPercent)) return RivalStance::Ignore;
    const float attackMargin = me.Safe ? me.AttackMargin + 2.0F : me.AttackMargin;
    // A rival with 3 knives or fewer dies at a touch, as long as this bot is not as weak.
    const bool killable = theirs <= 3 && me.MyKnives > 3;
    if (lead >= attackMargin || killable) return RivalStance::Chase;
    return RivalStance::Ignore;
}

std::vector<PortDecl> BotSense::Ports() {
    return {PortDecl::In("every", PortType::Float, "0.4"),       PortDecl::In("radius", PortType::Float, "10"),
            PortDecl::In("mistake", PortType::Float, "0"),       PortDecl::In("attackMargin", PortType::Float, "2"),
            PortDecl::In("fleeMargin", PortType::Float, "2"),    PortDecl::In("preyBias", PortType::Float, "1"),
            PortDecl::In("huntPercent", PortType::Float, "0"),   PortDecl::In("attackPlayer", PortType::Bool, "false"),
            PortDecl::In("safe", PortType::Bool, "false"),       PortDecl::In("mostPowerful", PortType::Bool, "false"),
            PortDecl::In("playerPercent", PortType::Float, "0"), PortDecl::Var("hasThreat", PortType::Bool, false),
            PortDecl::Var("threat", PortType::Vector3, false),   PortDecl::Var("hasVictim", PortType::Bool, false),
            PortDecl::Var("victim", PortType::Vector3, false),   PortDecl::Var("hasLoot", PortType::Bool, false),
            PortDecl::Var("loot", PortType::Vector3, false),     PortDecl::Var("hasBonus", PortType::Bool, false),
            PortDecl::Var("bonus", PortType::Vector3, false)};
}

void BotSense::Setup(const Engine::BtPortReader& p, const Engine::BtContext& /*c*/) {
    _every = p.Float("every");
    _radius = p.Float("radius");
    _mistake = p.Float("mistake");
    _attackMargin = p.Float("attackMargin");
    _fleeMargin = p.Float("fleeMargin");
    _preyBias = p.Float("preyBias");
    _huntPercent = p.Float("huntPercent");
    _attackPlayer = p.Bool("attackPlayer");
    _safe = p.Bool("safe");
    _mostPowerful = p.Bool("mostPowerful");
    _playerPercent = p.Float("playerPercent");
    _threat.Has = p.BoolVariable("hasThreat");
    _threat.At = p.Vector3Variable("threat");
    _victim.Has = p.BoolVariable("hasVictim");
    _victim.At = p.Vector3Variable("victim");
    _loot.Has = p.BoolVariable("hasLoot");
    _loot.At = p.Vector3Variable("loot");
    _bonus.Has = p.BoolVariable("hasBonus");
    _bonus.At = p.Vector3Variable("bonus");
    _seen.reserve(128);
}

bool BotSense::Bind(Engine::BtContext& c) {
    Engine::GameObject* owner = c.OwnerOrNull();
    if (owner == nullptr) return false;
    if (_self == nullptr) _self = owner->GetComponent<PlayerEnemy>();
    if (_physics == nullptr && _self != nullptr) _physics = _self->Physics();
    return _self != nullptr && _physics != nullptr;
}

NodeStatus BotSense::Tick(Engine::BtContext& c) {
    if (c.Time() < _nextLook) return NodeStatus::Success;
    if (!Bind(c)) return NodeStatus::Failure;
    // People do not look at the same rhythm: each glance comes a little early or late.
    const float every = _every.Get(c.Variables());
    _nextLook = c.Time() + static_cast<double>(every * Engine::Random::Range(0.7F, 1.3F));
    Look(c);
    return NodeStatus::Success;
}

BotSighting BotSense::Sight(const Engine::BtContext& c) const {
    const Engine::Blackboard& v = c.Variables();
    BotSighting s;
    s.MyKnives = _self->KnivesHeld();
    s.Safe = _safe.Get(v);
    s.AttackPlayer = _attackPlayer.Get(v);
    s.IsMostPowerful = _mostPowerful.Get(v);
    s.LeaderId = _self->LeaderId();
    s.PlayerKnivesPercent = _playerPercent.Get(v);
    s.AttackMargin = _attackMargin.Get(v);
    s.FleeMargin = _fleeMargin.Get(v);
    s.PlayerHuntPercent = _huntPercent.Get(v);
    return s;
}

void BotSense::Consider(Target& t, Engine::Vector3 me, Engine::Vector3 at, float weight) {
    const float d = (Flat(at) - Flat(me)).Magnitude() * weight;
    if (t.Found && d >= t.Best) return;
    t.Found = true;
    t.Best = d;
    t.Point = at;
}

void BotSense::Publish(Engine::BtContext& c, Target& t) {
    t.Has.Set(c.Variables(), t.Found);
    if (t.Found) t.At.Set(c.Variables(), t.Point);
}

void BotSense::Look(Engine::BtContext& c) {
    const Engine::GameObject& owner = c.Owner();
    const Engine::Vector3 me = owner.Transform().Position();
    const BotSighting sight = Sight(c);
    const float preyBias = _preyBias.Get(c.Variables());
    for (Target* t : {&_threat, &_victim, &_loot, &_bonus}) t->Found = false;
    _physics->OverlapSphere(me, _radius.Get(c.Variables()), _seen);
    for (Engine::Collider* col : _seen) {
        Engine::GameObject& o = col->gameObject();
        if (&o == &owner || !o.ActiveInHierarchy()) continue;
        const Engine::Vector3 at = o.Transform().Position();
        if (o.CompareTag(Core::Tags::WeaponUneq)) {
            Consider(_loot, me, at, 1.0F);
        } else if (o.CompareTag(Core::Tags::SpeedUp) || o.CompareTag(Core::Tags::Shield)) {
            Consider(_bonus, me, at, 1.0F);
        } else if (auto* prey = o.GetComponent<Player::IRingPrey>()) {
            if (prey->WeaponObject() != nullptr) Consider(_loot, me, at, preyBias);
        } else if (auto* rival = o.GetComponent<Player::IRingCharacter>(); rival != nullptr && rival->Alive()) {
            const auto* bot = o.GetComponent<PlayerEnemy>();
            const bool isPlayer = bot == nullptr;
            const int id = isPlayer ? PlayerEnemy::kPlayerReportId : bot->Id();
            const int theirs = static_cast<int>(rival->Ring().GetKnivesList().size());
            const RivalStance stance = JudgeRival(sight, id, theirs, isPlayer);
            if (stance == RivalStance::Avoid) Consider(_threat, me, at, 1.0F);
            if (stance == RivalStance::Chase) Consider(_victim, me, at, 1.0F);
        }
    }
    // Now and then a bot misses the danger behind it or loses sight of its prey.
    const float mistake = _mistake.Get(c.Variables());
    if (_threat.Found && Engine::Random::Value() < mistake) _threat.Found = false;
    if (_victim.Found && Engine::Random::Value() < mistake) _victim.Found = false;
    for (Target* t : {&_threat, &_victim, &_loot, &_bonus}) Publish(c, *t);
}

std::vector<PortDecl> BotMoveTo::Ports() {
    return {PortDecl::In("target", PortType::Vector3), PortDecl::In("speed", PortType::Float, "1.6")};
}

void BotMoveTo::Setup(const Engine::BtPortReader& p, const Engine::BtContext& /*c*/) {
    _target = p.Vector3("target");
    _speed = p.Float("speed");
}

NodeStatus BotMoveTo::Tick(Engine::BtContext& c) {
    if (_agent == nullptr) _agent = AgentOf(c);
    return Steer(_agent, _target.Get(c.Variables()), _speed.Get(c.Variables())) ? NodeStatus::Success
                                                                                : NodeStatus::Failure;
}

std::vector<PortDecl> BotFlee::Ports() {
    return {PortDecl::In("from", PortType::Vector3), PortDecl::In("speed", PortType::Float, "1.6"),
            PortDecl::In("distance", PortType::Float, "4")};
}

void BotFlee::Setup(const Engine::BtPortReader& p, const Engine::BtContext& /*c*/) {
    _from = p.Vector3("from");
    _speed = p.Float("speed");
    _distance = p.Float("distance");
}

NodeStatus BotFlee::Tick(Engine::BtContext& c) {
    if (_agent == nullptr) _agent = AgentOf(c);
    if (_agent == nullptr) return NodeStatus::Failure;
    if (c.Time() >= _nextSwerve) {
        _side = Engine::Random::Value() < 0.5F ? -1.0F : 1.0F;
        _nextSwerve = c.Time() + static_cast<double>(Engine::Random::Range(1.5F, 3.0F));
    }
    const Engine::Vector3 me = c.Owner().Transform().Position();
    Engine::Vector3 away = Flat(me - _from.Get(c.Variables()));
    if (away.SqrMagnitude() < 1e-6F) away = {1.0F, 0.0F, 0.0F};
    away = away.Normalized();
    const Engine::Vector3 side{away.z * _side, 0.0F, -away.x * _side};
    const Engine::Vector3 dir = (away + side * 0.6F).Normalized();
    return Steer(_agent, me + dir * _distance.Get(c.Variables()), _speed.Get(c.Variables())) ? NodeStatus::Success
                                                                                             : NodeStatus::Failure;
}

std::vector<PortDecl> BotWander::Ports() {
    return {PortDecl::In("center", PortType::Vector3, "0;0;0"), PortDecl::In("speed", PortType::Float, "1.6"),
            PortDecl::In("radius", PortType::Float, "8")};
}

void BotWander::Setup(const Engine::BtPortReader& p, const Engine::BtContext& /*c*/) {
    _center = p.Vector3("center");
    _speed = p.Float("speed");
    _radius = p.Float("radius");
}

NodeStatus BotWander::Tick(Engine::BtContext& c) {
    if (_agent == nullptr) _agent = AgentOf(c);
    if (_agent == nullptr) return NodeStatus::Failure;
    const Engine::Vector3 me = c.Owner().Transform().Position();
    if (c.Time() >= _nextGoal || (Flat(_goal) - Flat(me)).SqrMagnitude() < 0.5F) {
        const float r = _radius.Get(c.Variables());
        const Engine::Vector3 center = _center.Get(c.Variables());
        _goal = {center.x + Engine::Random::Range(-r, r), me.y, center.z + Engine::Random::Range(-r, r)};
        _nextGoal = c.Time() + static_cast<double>(Engine::Random::Range(3.0F, 6.0F));
    }
    return Steer(_agent, _goal, _speed.Get(c.Variables())) ? NodeStatus::Success : NodeStatus::Failure;
}

void RegisterBotActions(Engine::BtNodeRegistry& nodes) {
    nodes.Register<BotSense>("BotSense");
    nodes.Register<BotMoveTo>("BotMoveTo");
    nodes.Register<BotFlee>("BotFlee");
    nodes.Register<BotWander>("BotWander");
    // Success while the match has begun for this bot and it is alive.
    nodes.RegisterSimple("BotActive", [](Engine::BtContext& c) {
        const Engine::GameObject* o = c.OwnerOrNull();
        const auto* bot = o != nullptr ? o->GetComponent<PlayerEnemy>() : nullptr;
        return bot != nullptr && bot->AgentActive() && bot->Alive() ? NodeStatus::Success : NodeStatus::Failure;
    });
}

}  // namespace Opponents
