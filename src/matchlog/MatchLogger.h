#pragma once
// Keeps the designer's log of every match a run plays (`--match-log F`). It only watches:
// it hears the kill reports of the knives and the match's start and end signals, looks at
// the characters after each frame, and changes nothing in the game, so a logged run plays
// the same match as an unlogged one. Each match also keeps the arena's walkable ground, as a
// grid seen from above, so that positions on it can be drawn over the map.

#include <memory>
#include <string>
#include <vector>

#include "matchlog/MatchRecord.h"
#include "platform/di/SignalBus.h"
#include "platform/json/JsonValue.h"
#include "platform/reactive/Disposable.h"

namespace Engine {
class Container;
class GameObject;
class NavigationSystem;
class SceneManager;
class Time;
class World;
}  // namespace Engine
namespace Signals {
struct OnCharacterKilledSignal;
}

namespace MatchLog {

class MatchLogger {
public:
    // The walkable grid: cells of this many metres over this half-width around the arena's middle.
    static constexpr float kGridCell = 0.5F;
    static constexpr float kGridHalfWidth = 40.0F;

    MatchLogger(Engine::World& world, const Engine::Time& time, Engine::SceneManager& scenes,
                Engine::Container& appScope, const Engine::NavigationSystem* navigation);
    MatchLogger(const MatchLogger&) = delete;
    MatchLogger& operator=(const MatchLogger&) = delete;
    ~MatchLogger();

    // After every frame: follows the match being played.
    void Observe();
    // The whole log: the matches, the one being played last.
    [[nodiscard]] Engine::JsonValue Json() const;
    [[nodiscard]] const std::vector<MatchRecord>& Matches() const { return _matches; }

private:
    void HearScene();
    void Begin();
    void End(bool won);
    void Killed(const Signals::OnCharacterKilledSignal& e);
    [[nodiscard]] FrameView View() const;
    [[nodiscard]] std::string KeyOf(const Engine::GameObject* o) const;
    [[nodiscard]] double MatchTime() const;
    [[nodiscard]] Engine::JsonValue MapGround() const;
    [[nodiscard]] int ProfileCoins() const;
    [[nodiscard]] int ProfileExperience() const;

    Engine::World& _world;
    const Engine::Time& _time;
    Engine::SceneManager& _scenes;
    Engine::Container& _app;
    const Engine::NavigationSystem* _navigation;
    Engine::SignalSubscription _kills;
    std::vector<Engine::SignalSubscription> _matchSignals;
    Engine::Disposable _sceneLoads;
    std::vector<MatchRecord> _matches;
    double _start = 0.0;
    int _coinsAtStart = 0;
    int _experienceAtStart = 0;
};

}  // namespace MatchLog
