#pragma once
// The contracts a knife uses to act on the characters it touches: ring carriers (the player
// and the bots) and the path-walking enemies.

#include <string>

#include "platform/math/Vector.h"

namespace Engine {
class GameObject;
}

namespace Player {

class KnifeRing;

class IRingCharacter {
public:
    virtual ~IRingCharacter() = default;
    virtual void RemoveKnife(Engine::GameObject& knife) = 0;
    virtual void AddEnemyKnife(Engine::GameObject& enemyKnife) = 0;
    // A rival's ring knife touched the body; `playerKilled` tells that the player's ring did it.
    virtual void DeathRagdoll(bool playerKilled) = 0;
    [[nodiscard]] virtual const KnifeRing& Ring() const = 0;
    [[nodiscard]] virtual bool Alive() const = 0;
    [[nodiscard]] virtual bool GodModeOn() const = 0;
    [[nodiscard]] virtual float SpeedFactor() const = 0;
    // Names the object whose weapon is about to strike the character (a rival or a walker).
    virtual void StruckBy(Engine::GameObject& /*killer*/) {}
    // A rival's index (0 to 3), name and label colour; -1, empty and white for the others.
    [[nodiscard]] virtual int FighterId() const { return -1; }
    [[nodiscard]] virtual std::string FighterName() const { return {}; }
    [[nodiscard]] virtual Engine::Color FighterColor() const { return Engine::Color::White(); }
};

// A path-walking enemy: one touch of a ring knife kills it and its weapon joins the ring.
class IRingPrey {
public:
    virtual ~IRingPrey() = default;
    [[nodiscard]] virtual Engine::GameObject* WeaponObject() = 0;
    virtual void DeathRagdoll() = 0;
};

}  // namespace Player
