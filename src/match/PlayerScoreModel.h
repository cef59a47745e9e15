#pragma once
// The numbers of the current match as observable values, and the match clock. One shared
// instance for the whole run, so its values survive reloads of the game scene.
//
// ZeroScore and ZeroTimer replace the Score and Timer objects: the old one completes and
// hears nothing more, so a follower must read the property again after a reset. They are
// handed out shared (a copy per call), so an object taken before a reset, or one whose
// subscriber resets the model while being told of a change, stays safe to touch.

#include <memory>
#include <string>

#include "match/DeathRecap.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Observable.h"
#include "platform/time/Timers.h"

namespace Match {

class PlayerScoreModel {
public:
    using IntProperty = Engine::ReactiveProperty<int>;

    PlayerScoreModel();
    PlayerScoreModel(const PlayerScoreModel&) = delete;
    PlayerScoreModel& operator=(const PlayerScoreModel&) = delete;
    ~PlayerScoreModel();
    void Construct(Engine::Timers& timers) { _timers = &timers; }

    // Points of the current match.
    [[nodiscard]] std::shared_ptr<IntProperty> Score() const { return _score; }
    // Rivals the player killed in the current match.
    [[nodiscard]] IntProperty& Kills() { return _kills; }
    // Whole seconds left on the match clock.
    [[nodiscard]] std::shared_ptr<IntProperty> Timer() const { return _timer; }
    // The stage given to the enemy manager.
    [[nodiscard]] IntProperty& Wave() { return _wave; }
    // Whether the loading screen's reachability probe succeeded.
    [[nodiscard]] Engine::ReactiveProperty<bool>& Online() { return _online; }
    // What ended the player's last match, for the lose screen (cleared when a character starts).
    [[nodiscard]] DeathRecap& LastDeath() { return _lastDeath; }

    void ZeroScore();
    void WrapScore(int loadNumber) { Score()->SetValue(loadNumber); }
    void ZeroTimer(int newValue);
    // Ticks the clock down by one every second of scaled game time, the first a second from
    // now; it stops itself at 0. A clock already running is stopped first.
    void StartTimer();
    void PauseTimer();
    void WrapTimer(int loadNumber) { Timer()->SetValue(loadNumber); }
    [[nodiscard]] bool TimerRunning() const { return _clock && !_clock.IsDisposed(); }

    // For the state dump: the five values and whether the clock runs.
    [[nodiscard]] std::string StateJson() const;

private:
    void Tick();

    Engine::Timers* _timers = nullptr;
    std::shared_ptr<IntProperty> _score;
    IntProperty _kills{0};
    std::shared_ptr<IntProperty> _timer;
    IntProperty _wave{1};
    Engine::ReactiveProperty<bool> _online{false};
    Engine::Disposable _clock;
    DeathRecap _lastDeath;
};

}  // namespace Match
