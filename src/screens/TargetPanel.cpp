#include "screens/TargetPanel.h"

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/time/Timers.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "waves/WaveConfig.h"

namespace Screens {

std::string TargetPanel::TargetText(int enemies) {
    return "KILL <color=red>" + std::to_string(enemies) + "</color> ENEMIES";
}

void TargetPanel::Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                            Match::PlayerScoreModel& scoreModel, Engine::Timers& timers) {
    UIPresenter::Construct(bus, tweens, time);
    _playerScoreModel = &scoreModel;
    _scoreModel = &scoreModel;
    _timers = &timers;
}

void TargetPanel::Awake() {
    UIPresenter::Awake();
    _targetText = &Engine::Ui::RequireWidget<Engine::Ui::Text>(gameObject(), "_targetText");
}

void TargetPanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    const Opponents::EnemyWave& wave = Opponents::WaveConfig::WaveFor(_playerScoreModel->Wave().Value());
    _targetText->SetText(TargetText(wave.EnemyCount));
    BindToLifetime(_timers->After(kObjectiveTime, [this] { _signalBus->Fire<Signals::OnObjectiveEndSignal>(); }));
}

}  // namespace Screens
