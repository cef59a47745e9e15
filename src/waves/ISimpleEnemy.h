#pragma once
// The contract of every opponent the enemy manager makes: the path-walking enemies and the
// rival bots. Creation parameters travel as boxed values so that both kinds share it.

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/math/Vector.h"

namespace Engine {
class GameObject;
}

namespace Opponents {

using BoxedValue = std::variant<int, float, bool, std::string, Engine::Color>;
using EnemyParams = std::vector<BoxedValue>;
// Stored by the opponent as received; nothing invokes them.
using EnemyActions = std::vector<std::function<void()>>;

class ISimpleEnemy {
public:
    virtual ~ISimpleEnemy() = default;
    [[nodiscard]] virtual bool IsLookRanged() const = 0;
    [[nodiscard]] virtual bool IsStatic() const = 0;
    [[nodiscard]] virtual Engine::GameObject* SceneObject() const = 0;
    [[nodiscard]] virtual const EnemyParams& GetParameters() const = 0;
    // Called once, right after the factory made the opponent.
    virtual void Initialize(const EnemyParams& param, const EnemyActions& actions) = 0;
    // Called once, right after Initialize: stands at `pos` and keeps `travel` as its path.
    virtual void Spawn(Engine::Vector3 pos, const std::vector<Engine::Vector3>& travel) = 0;
    // Destroys the opponent's object if it still exists.
    virtual void Kill() = 0;
};

}  // namespace Opponents
