#include "screens/GameOverPanel.h"

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "screens/PanelButtons.h"

namespace Screens {

void GameOverPanel::Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                              Match::PlayerScoreModel& scoreModel) {
    UIPresenter::Construct(bus, tweens, time);
    _scoreModel = &scoreModel;
}

void GameOverPanel::Awake() {
    UIPresenter::Awake();
    using namespace Engine::Ui;
    _restartBtn = &RequireWidget<Button>(gameObject(), "_restartBtn");
    _homeBtn = &RequireWidget<Button>(gameObject(), "_homeBtn");
    _timerText = &RequireWidget<Text>(gameObject(), "_timerText");
}

void GameOverPanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    BindToLifetime(_scoreModel->Timer()->Subscribe([this](const int& t) { _timerText->SetText(std::to_string(t)); }));
    FireOnFirstPress<Signals::OnGameHomeBtnSignal>(*this, *_homeBtn, *_signalBus);
    FireOnFirstPress<Signals::OnGameRestartBtnSignal>(*this, *_restartBtn, *_signalBus);
}

}  // namespace Screens
