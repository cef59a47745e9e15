#include "screens/GamePanel.h"

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"

namespace Screens {

void GamePanel::Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                          Match::PlayerScoreModel& scoreModel) {
    UIPresenter::Construct(bus, tweens, time);
    _scoreModel = &scoreModel;
}

void GamePanel::Awake() {
    UIPresenter::Awake();
    using namespace Engine::Ui;
    _pauseBtn = &RequireWidget<Button>(gameObject(), "_pauseBtn");
    _scoreText = &RequireWidget<Text>(gameObject(), "_scoreText");
    _timerText = &RequireWidget<Text>(gameObject(), "_timerText");
}

void GamePanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    BindToLifetime(
        _scoreModel->Score()->Subscribe([this](const int& score) { _scoreText->SetText(std::to_string(score)); }));
    BindToLifetime(_scoreModel->Timer()->Subscribe([this](const int& t) { OnTimer(t); }));
}

void GamePanel::OnTimer(int seconds) {
    _timerText->SetText(std::to_string(seconds));
    if (seconds <= 0) _signalBus->Fire(Signals::OnGameOverSignal{false});
}

}  // namespace Screens
