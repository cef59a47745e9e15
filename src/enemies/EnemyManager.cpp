#include "enemies/EnemyManager.h"

#include <chrono>
#include <stdexcept>

#include "core/StaticConfig.h"
#include "match/PlayerScoreModel.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "waves/EnemyConfig.h"
#include "waves/WaveConfig.h"

namespace Opponents {

namespace {

std::uint64_t MillisecondTick() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

void EnemyManager::Construct(Engine::SignalBus& bus, Match::PlayerScoreModel& playerModel, Engine::World& world) {
    _bus = &bus;
    _playerModel = &playerModel;
    _world = &world;
}

std::uint64_t EnemyManager::NextSeed() const {
    if (_seedSource) return _seedSource();
    return Engine::Random::Seeded() ? Engine::Random::ClockSeed() : MillisecondTick();
}

Engine::Color EnemyManager::BotColor(int index) {
    static constexpr int kRgb[4][3] = {{32, 114, 102}, {60, 26, 149}, {151, 46, 26}, {136, 26, 149}};
    if (index < 0 || index > 3) return Engine::Color::White();
    const auto* c = kRgb[index];
    return {static_cast<float>(c[0]) / 255.0F, static_cast<float>(c[1]) / 255.0F, static_cast<float>(c[2]) / 255.0F,
            1.0F};
}

std::vector<std::string> EnemyManager::SplitNames(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        out.emplace_back(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

void EnemyManager::AddItem(const EnemyMaker& fItem, int stage, bool player, int playersCount,
                           const EnemyParams& /*prms*/, const EnemyActions& actions) {
    if (!EnemyConfig::SpawnPoints) return;
    const std::vector<Engine::Vector3> points = RandomOrder(*EnemyConfig::SpawnPoints, NextSeed());
    if (player) {
        CreatePlayers(fItem, actions, points, playersCount);
    } else {
        CreateEnemies(fItem, actions, points, stage);
    }
}

std::vector<Engine::Vector3> EnemyManager::ShuffledPath() {
    const auto& paths = EnemyConfig::EnemyPathsConfig::Enemies();
    if (paths.empty()) return {};
    return RandomOrder(paths.front().TravelPoints, NextSeed());
}

void EnemyManager::Place(ISimpleEnemy& enemy, const std::vector<Engine::Vector3>& points, std::size_t& n) {
    // A map with fewer spawn points than opponents puts the rest back on the first ones.
    const Engine::Vector3 at = points.empty() ? Engine::Vector3{} : points[n % points.size()];
    enemy.Spawn(at, ShuffledPath());
    Engine::GameObject* o = enemy.SceneObject();
    _enemiesPool.push_back({o != nullptr ? o->Handle() : Engine::ObjectHandle{}, &enemy});
    ++n;
}

void EnemyManager::CreateEnemies(const EnemyMaker& fItem, const EnemyActions& actions,
                                 const std::vector<Engine::Vector3>& points, int stage) {
    const EnemyWave& row = WaveConfig::WaveFor(stage);
    std::size_t n = 0;
    for (const auto& [key, stats] : row.Enemies) {
        for (int i = 0; i < stats.Count; ++i) {
            ISimpleEnemy* enemy = fItem();
            if (enemy == nullptr) continue;
            enemy->Initialize({key, stats.XSpeed, stats.LookRanged, stats.TriggerRadius}, actions);
            Place(*enemy, points, n);
        }
    }
}

void EnemyManager::CreatePlayers(const EnemyMaker& fItem, const EnemyActions& actions,
                                 const std::vector<Engine::Vector3>& points, int playersCount) {
    const std::vector<std::string> nicknames = SplitNames(Core::StaticConfig::NICKNAMES);
    const std::vector<std::string> botnames = SplitNames(Core::StaticConfig::BOTNAMES);
    if (playersCount < 1) return;
    std::size_t n = 0;
    for (int i = 0; i < playersCount; ++i) {
        ISimpleEnemy* bot = fItem();
        if (bot == nullptr) continue;
        const Engine::Color colour = BotColor(i);
        const bool online = _playerModel != nullptr && _playerModel->Online().Value();
        const std::vector<std::string>& names = online ? nicknames : botnames;
        const std::string& name =
            names[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))];
        bot->Initialize({i, name, colour}, actions);
        Place(*bot, points, n);
    }
}

void EnemyManager::Reinstall() {
    Engine::GameObject* enemies = _world != nullptr ? _world->Find("Enemies") : nullptr;
    DestroyAllEnemies();
    if (enemies != nullptr) EnemyConfig::EnemiesParent = enemies->Handle();
}

void EnemyManager::DestroyEnemy(ISimpleEnemy& /*item*/) {
    throw std::logic_error("EnemyManager::DestroyEnemy is not implemented");
}

void EnemyManager::DestroyAllEnemies() {
    for (const PoolEntry& e : _enemiesPool) {
        if (e.Object.Get() != nullptr) e.Enemy->Kill();
    }
}

}  // namespace Opponents
