#pragma once
// The application-wide maker of opponents: path-walking enemies from the wave table and
// rival bots with their index, nickname and colour, each placed on a spawn point and given
// the corner path, both in random order. Keeps every opponent so it can remove them all.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/di/Lifecycle.h"
#include "platform/math/Vector.h"
#include "platform/reactive/Disposable.h"
#include "platform/scene/Handle.h"
#include "waves/IEnemyManager.h"

namespace Engine {
class SignalBus;
class World;
}  // namespace Engine
namespace Match {
class PlayerScoreModel;
}

namespace Opponents {

class EnemyManager : public IEnemyManager, public Engine::IInitializable, public Engine::IDisposable {
public:
    // The seed of one random order; the millisecond tick unless the run has a fixed seed.
    using SeedSource = std::function<std::uint64_t()>;

    void Construct(Engine::SignalBus& bus, Match::PlayerScoreModel& playerModel, Engine::World& world);
    void SetSeedSource(SeedSource source) { _seedSource = std::move(source); }

    void Initialize() override { Reinstall(); }
    void Dispose() override { _disposables.Dispose(); }

    using IEnemyManager::AddItem;
    void AddItem(const EnemyMaker& fItem, int stage, bool player, int playersCount, const EnemyParams& prms,
                 const EnemyActions& actions) override;
    void ReInit() override {}
    void Reinstall() override;
    void DestroyEnemy(ISimpleEnemy& item) override;
    void DestroyAllEnemies() override;

    // Stable sort by keys drawn, one per element in order, from a generator seeded with `seed`.
    template <class T>
    static std::vector<T> RandomOrder(const std::vector<T>& items, std::uint64_t seed);
    // The bot colour of an index: four fixed colours, white from index 4 on.
    [[nodiscard]] static Engine::Color BotColor(int index);
    // A comma-separated list, entries kept untrimmed.
    [[nodiscard]] static std::vector<std::string> SplitNames(std::string_view list);

    // Every opponent made, in creation order, with a handle telling whether it still exists.
    struct PoolEntry {
        Engine::ObjectHandle Object;
        ISimpleEnemy* Enemy = nullptr;
    };
    [[nodiscard]] const std::vector<PoolEntry>& Pool() const { return _enemiesPool; }

private:
    void CreateEnemies(const EnemyMaker& fItem, const EnemyActions& actions, const std::vector<Engine::Vector3>& points,
                       int stage);
    void CreatePlayers(const EnemyMaker& fItem, const EnemyActions& actions, const std::vector<Engine::Vector3>& points,
                       int playersCount);
    [[nodiscard]] std::vector<Engine::Vector3> ShuffledPath();
    void Place(ISimpleEnemy& enemy, const std::vector<Engine::Vector3>& points, std::size_t& n);
    [[nodiscard]] std::uint64_t NextSeed() const;

    Engine::SignalBus* _bus = nullptr;
    Match::PlayerScoreModel* _playerModel = nullptr;
    Engine::World* _world = nullptr;
    std::vector<PoolEntry> _enemiesPool;
    Engine::CompositeDisposable _disposables;
    SeedSource _seedSource;
};

template <class T>
std::vector<T> EnemyManager::RandomOrder(const std::vector<T>& items, std::uint64_t seed) {
    std::mt19937 generator(static_cast<std::mt19937::result_type>(seed));
    std::vector<std::pair<std::uint32_t, std::size_t>> keyed;
    keyed.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) keyed.emplace_back(generator() >> 1U, i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(items.size());
    for (const auto& k : keyed) out.push_back(items[k.second]);
    return out;
}

}  // namespace Opponents
