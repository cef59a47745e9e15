#include "screens/GamePanel.h"

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"

namespace Screens {

void GamePanel::Construct(Engine::SignalBus& bus, Match::PlayerScoreModel& scoreModel) {
    _signalBus = &bus;
    _scoreModel = &scoreModel;
}

void GamePanel::Awake() {
    NameAfter<GamePanel>();
    using namespace Engine::Ui;
    _pauseBtn = &RequireWidget<Button>(gameObject(), "_pauseBtn");
    _scoreText = &RequireWidget<Text>(gameObject(), "_scoreText");
    _timerText = &RequireWidget<Text>(gameObject(), "_timerText");
}

void GamePanel::Initialize(const ScreenParams& param, const ScreenActions& actions, ScreenTransition* transParam) {
    ScreenBase::Initialize(param, actions, transParam);
    BindToLifetime(
        _scoreModel->Score()->Subscribe([this](const int& score) { _scoreText->SetText(std::to_string(score)); }));
    BindToLifetime(_scoreModel->Timer()->Subscribe([this](const int& t) { OnTimer(t); }));
}

void GamePanel::OnTimer(int seconds) {
    _timerText->SetText(std::to_string(seconds));
    if (seconds <= 0) _signalBus->Fire(Signals::OnGameOverSignal{false});
}

}  // namespace Screens
