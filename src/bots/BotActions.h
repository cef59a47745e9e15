#pragma once
// The actions of the bot decision tree (assets/bots/). BotSense looks around now and then
// (its reaction time) and writes what it saw into the tree's variables; the steering
// actions send the bot's agent somewhere and answer at once, so the tree re-decides every
// tick without stalling on a long walk.

#include <vector>

#include "platform/bt/BtAction.h"
#include "platform/math/Vector.h"

namespace Engine {
class BtNodeRegistry;
class Collider;
class NavMeshAgent;
class PhysicsSystem;
}  // namespace Engine

namespace Opponents {

class PlayerEnemy;

// The bot's own view of its surroundings, for the sense action's decisions.
struct BotSighting {
    int MyKnives = 0;
    bool Safe = false;  // play it safe (the bot trails every rival)
    bool AttackPlayer = false;
    bool IsMostPowerful = false;
    int LeaderId = -1;
    float PlayerKnivesPercent = 0.0F;
    float AttackMargin = 2.0F;  // knives more than a rival before chasing it
    float FleeMargin = 2.0F;    // knives fewer than a rival before running from it
    float PlayerHuntPercent = 0.0F;
};

// Whether a rival holding `theirs` knives (with id `id`) is one to chase, one to run from,
// or neither; pure so that temperaments can be checked without a scene.
enum class RivalStance { Ignore, Chase, Avoid };
RivalStance JudgeRival(const BotSighting& me, int id, int theirs, bool isPlayer);

class BotSense : public Engine::BtAction {
public:
    static std::vector<Engine::PortDecl> Ports();
    void Setup(const Engine::BtPortReader& p, const Engine::BtContext& c) override;
    Engine::NodeStatus Tick(Engine::BtContext& c) override;

private:
    struct Target {
        Engine::VariablePort<bool> Has;
        Engine::VariablePort<Engine::Vector3> At;
        float Best = 0.0F;
        Engine::Vector3 Point;
        bool Found = false;
    };
    bool Bind(Engine::BtContext& c);
    void Look(Engine::BtContext& c);
    void Consider(Target& t, Engine::Vector3 me, Engine::Vector3 at, float weight);
    static void Publish(Engine::BtContext& c, Target& t);
    [[nodiscard]] BotSighting Sight(const Engine::BtContext& c) const;

    Engine::InputPort<float> _every, _radius, _mistake, _attackMargin, _fleeMargin, _preyBias, _huntPercent;
    Engine::InputPort<bool> _attackPlayer, _safe, _mostPowerful;
    Engine::InputPort<float> _playerPercent;
    Target _threat, _victim, _loot, _bonus;
    double _nextLook = 0.0;
    PlayerEnemy* _self = nullptr;
    Engine::PhysicsSystem* _physics = nullptr;
    std::vector<Engine::Collider*> _seen;
};

// Walks the agent toward a point at a speed; Success at once (Failure without an agent).
class BotMoveTo : public Engine::BtAction {
public:
    static std::vector<Engine::PortDecl> Ports();
    void Setup(const Engine::BtPortReader& p, const Engine::BtContext& c) override;
    Engine::NodeStatus Tick(Engine::BtContext& c) override;

private:
    Engine::InputPort<Engine::Vector3> _target;
    Engine::InputPort<float> _speed;
    Engine::NavMeshAgent* _agent = nullptr;
};

// Runs from a point, swerving to one side so that a wall does not corner the bot.
class BotFlee : public Engine::BtAction {
public:
    static std::vector<Engine::PortDecl> Ports();
    void Setup(const Engine::BtPortReader& p, const Engine::BtContext& c) override;
    Engine::NodeStatus Tick(Engine::BtContext& c) override;

private:
    Engine::InputPort<Engine::Vector3> _from;
    Engine::InputPort<float> _speed, _distance;
    Engine::NavMeshAgent* _agent = nullptr;
    float _side = 1.0F;
    double _nextSwerve = 0.0;
};

// Strolls between random points around the arena's middle, with pauses.
class BotWander : public Engine::BtAction {
public:
    static std::vector<Engine::PortDecl> Ports();
    void Setup(const Engine::BtPortReader& p, const Engine::BtContext& c) override;
    Engine::NodeStatus Tick(Engine::BtContext& c) override;

private:
    Engine::InputPort<Engine::Vector3> _center;
    Engine::InputPort<float> _speed, _radius;
    Engine::NavMeshAgent* _agent = nullptr;
    Engine::Vector3 _goal;
    double _nextGoal = 0.0;
};

}  // namespace Opponents
