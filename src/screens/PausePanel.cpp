#include "screens/PausePanel.h"

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "screens/PanelButtons.h"

namespace Screens {

void PausePanel::Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                           Match::PlayerScoreModel& scoreModel) {
    UIPresenter::Construct(bus, tweens, time);
    _scoreModel = &scoreModel;
}

void PausePanel::Awake() {
    UIPresenter::Awake();
    using namespace Engine::Ui;
    _continueBtn = &RequireWidget<Button>(gameObject(), "_continueBtn");
    _restartBtn = &RequireWidget<Button>(gameObject(), "_restartBtn");
    _homeBtn = &RequireWidget<Button>(gameObject(), "_homeBtn");
    _timerText = &RequireWidget<Text>(gameObject(), "_timerText");
}

void PausePanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    ShowTimer();
    BindToLifetime(_scoreModel->Score()->Subscribe([this](const int& score) {
        if (score != 0) ShowTimer();
    }));
    FireOnFirstPress<Signals::OnGameContinueBtnSignal>(*this, *_continueBtn, *_signalBus);
    FireOnFirstPress<Signals::OnGameRestartBtnSignal>(*this, *_restartBtn, *_signalBus);
    FireOnFirstPress<Signals::OnGameHomeBtnSignal>(*this, *_homeBtn, *_signalBus);
}

void PausePanel::ShowTimer() { _timerText->SetText(std::to_string(_scoreModel->Timer()->Value())); }

}  // namespace Screens
