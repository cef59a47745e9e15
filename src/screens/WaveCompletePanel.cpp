#include "screens/WaveCompletePanel.h"

#include "core/Signals.h"
#include "platform/ui/WidgetLookup.h"
#include "screens/PanelButtons.h"

namespace Screens {

void WaveCompletePanel::Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                                  Match::PlayerScoreModel& scoreModel) {
    UIPresenter::Construct(bus, tweens, time);
    _scoreModel = &scoreModel;
}

void WaveCompletePanel::Awake() {
    UIPresenter::Awake();
    _nextBtn = &Engine::Ui::RequireWidget<Engine::Ui::Button>(gameObject(), "_nextBtn");
    _homeBtn = &Engine::Ui::RequireWidget<Engine::Ui::Button>(gameObject(), "_homeBtn");
}

void WaveCompletePanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    FireOnFirstPress<Signals::OnGameHomeBtnSignal>(*this, *_homeBtn, *_signalBus);
    FireOnFirstPress<Signals::OnNextWaveBtnSignal>(*this, *_nextBtn, *_signalBus);
}

}  // namespace Screens
