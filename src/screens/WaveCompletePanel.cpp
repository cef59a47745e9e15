#include "screens/WaveCompletePanel.h"

#include "core/Signals.h"
#include "platform/ui/WidgetLookup.h"
#include "screens/PanelButtons.h"

namespace Screens {

void WaveCompletePanel::Construct(Engine::SignalBus& bus, Match::PlayerScoreModel& scoreModel) {
    _signalBus = &bus;
    _scoreModel = &scoreModel;
}

void WaveCompletePanel::Awake() {
    NameAfter<WaveCompletePanel>();
    _nextBtn = &Engine::Ui::RequireWidget<Engine::Ui::Button>(gameObject(), "_nextBtn");
    _homeBtn = &Engine::Ui::RequireWidget<Engine::Ui::Button>(gameObject(), "_homeBtn");
}

void WaveCompletePanel::Initialize(const ScreenParams& param, const ScreenActions& actions,
                                   ScreenTransition* transParam) {
    ScreenBase::Initialize(param, actions, transParam);
    FireOnFirstPress<Signals::OnGameHomeBtnSignal>(*this, *_homeBtn, *_signalBus);
    FireOnFirstPress<Signals::OnNextWaveBtnSignal>(*this, *_nextBtn, *_signalBus);
}

}  // namespace Screens
