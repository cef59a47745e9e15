#include "screens/GameOverPanel.h"

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "screens/PanelButtons.h"

namespace Screens {

void GameOverPanel::Construct(Engine::SignalBus& bus, Match::PlayerScoreModel& scoreModel) {
    _signalBus = &bus;
    _scoreModel = &scoreModel;
}

void GameOverPanel::Awake() {
    NameAfter<GameOverPanel>();
    using namespace Engine::Ui;
    _restartBtn = &RequireWidget<Button>(gameObject(), "_restartBtn");
    _homeBtn = &RequireWidget<Button>(gameObject(), "_homeBtn");
    _timerText = &RequireWidget<Text>(gameObject(), "_timerText");
}

void GameOverPanel::Initialize(const ScreenParams& param, const ScreenActions& actions, ScreenTransition* transParam) {
    ScreenBase::Initialize(param, actions, transParam);
    BindToLifetime(_scoreModel->Timer()->Subscribe([this](const int& t) { _timerText->SetText(std::to_string(t)); }));
    FireOnFirstPress<Signals::OnGameHomeBtnSignal>(*this, *_homeBtn, *_signalBus);
    FireOnFirstPress<Signals::OnGameRestartBtnSignal>(*this, *_restartBtn, *_signalBus);
}

}  // namespace Screens
