#pragma once
// Creates the opponents of a match and removes them all at once.

#include <functional>
#include <type_traits>

#include "platform/templates/TemplateLibrary.h"
#include "waves/ISimpleEnemy.h"

namespace Opponents {

class IEnemyManager {
public:
    // Makes one opponent; null when the product is not an opponent (it is skipped).
    using EnemyMaker = std::function<ISimpleEnemy*()>;

    virtual ~IEnemyManager() = default;
    // With `player` false the path-walking enemies of `stage`; with it true `playersCount`
    // rival bots. `prms` is not read.
    virtual void AddItem(const EnemyMaker& fItem, int stage, bool player, int playersCount, const EnemyParams& prms,
                         const EnemyActions& actions) = 0;
    virtual void ReInit() = 0;
    virtual void Reinstall() = 0;
    // Not implemented: throws.
    virtual void DestroyEnemy(ISimpleEnemy& item) = 0;
    virtual void DestroyAllEnemies() = 0;

    // Any template factory: products that are not opponents are skipped.
    template <class T>
    void AddItem(Engine::TemplateFactory<T>& fItem, int stage, bool player, int playersCount,
                 const EnemyParams& prms = {}, const EnemyActions& actions = {}) {
        AddItem(MakerOf(fItem), stage, player, playersCount, prms, actions);
    }

    template <class T>
    static EnemyMaker MakerOf(Engine::TemplateFactory<T>& f) {
        return [&f]() -> ISimpleEnemy* {
            T* product = f.Create();
            if constexpr (std::is_base_of_v<ISimpleEnemy, T>) {
                return product;
            } else {
                return dynamic_cast<ISimpleEnemy*>(product);
            }
        };
    }
};

}  // namespace Opponents
