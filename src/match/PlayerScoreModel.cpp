#include "match/PlayerScoreModel.h"

#include <utility>

#include "platform/base/Errors.h"
#include "platform/json/JsonValue.h"

namespace Match {

PlayerScoreModel::PlayerScoreModel()
    : _score(std::make_shared<IntProperty>(0)), _timer(std::make_shared<IntProperty>(0)) {}

PlayerScoreModel::~PlayerScoreModel() { PauseTimer(); }

// The new object is in place before the old one's subscribers hear the completion, so a
// subscriber that reads the property then already finds the new one.
void PlayerScoreModel::ZeroScore() {
    const std::shared_ptr<IntProperty> old = std::exchange(_score, std::make_shared<IntProperty>(0));
    old->Dispose();
}

void PlayerScoreModel::ZeroTimer(int newValue) {
    const std::shared_ptr<IntProperty> old = std::exchange(_timer, std::make_shared<IntProperty>(newValue));
    old->Dispose();
}

void PlayerScoreModel::StartTimer() {
    if (_timers == nullptr) throw Engine::ContainerError("PlayerScoreModel: no timers were supplied");
    PauseTimer();
    _clock = _timers->Interval(1.0, Engine::TimeKind::Game).Subscribe([this](const std::int64_t&) { Tick(); });
}

void PlayerScoreModel::PauseTimer() {
    if (_clock) _clock.Dispose();
    _clock = {};
}

void PlayerScoreModel::Tick() {
    const std::shared_ptr<IntProperty> timer = _timer;
    timer->SetValue(timer->Value() - 1);
    if (_timer->Value() <= 0) PauseTimer();
}

std::string PlayerScoreModel::StateJson() const {
    Engine::JsonValue o = Engine::JsonValue::MakeObject();
    o.Set("Score", _score->Value());
    o.Set("Kills", _kills.Value());
    o.Set("Timer", _timer->Value());
    o.Set("Wave", _wave.Value());
    o.Set("Online", _online.Value());
    o.Set("TimerRunning", TimerRunning());
    return o.Dump();
}

}  // namespace Match
