#include "screens/ResultPanel.h"

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "profile/ProfilerManager.h"
#include "screens/ScreenParams.h"

namespace Screens {

void ResultPanel::Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                            Match::PlayerScoreModel& scoreModel, Profile::ProfilerManager& profiler) {
    UIPresenter::Construct(bus, tweens, time);
    _scoreModel = &scoreModel;
    _profiler = &profiler;
}

void ResultPanel::Awake() {
    UIPresenter::Awake();
    using namespace Engine::Ui;
    const Engine::GameObject& root = gameObject();
    _continueButton = &RequireWidget<Button>(root, "_continueButton");
    _earn2xButton = &RequireWidget<Button>(root, "_earn2xButton");
    _coins = &RequireWidget<Text>(root, "_coins");
    _kills = &RequireWidget<Text>(root, "_kills");
    _level = &RequireWidget<Text>(root, "_level");
    _levelSlider = &RequireWidget<Slider>(root, "_levelSlider");
}

void ResultPanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    Subscriptions();
    // Read now: the match controller clears the kill count right after opening the screen.
    _coins->SetText(std::to_string(_scoreModel->Score()->Value()));
    _kills->SetText(std::to_string(_scoreModel->Kills().Value()));
    _level->SetText(std::to_string(IntParam(param, 0)));
    _levelSlider->SetValue(static_cast<float>(_profiler->UserData().Xp));
}

void ResultPanel::Subscriptions() {
    BindToLifetime(_continueButton->OnFirstClick().Subscribe([this](const Engine::Unit&) { PlayBtnCkick(); }));
    BindToLifetime(_earn2xButton->OnFirstClick().Subscribe([this](const Engine::Unit&) { Earnx2(); }));
}

void ResultPanel::PlayBtnCkick() {
    _signalBus->Fire(Signals::OnGameHomeBtnSignal{_scoreModel->Score()->Value(), false});
}

void ResultPanel::Earnx2() { _signalBus->Fire(Signals::OnGameHomeBtnSignal{_scoreModel->Score()->Value(), true}); }

}  // namespace Screens
