#include "screens/EnterAppPanel.h"

#include "core/Signals.h"
#include "platform/ui/Button.h"
#include "platform/ui/WidgetLookup.h"

namespace Screens {

void EnterAppPanel::Awake() {
    UIPresenter::Awake();
    _playButton = &Engine::Ui::RequireWidget<Engine::Ui::Button>(gameObject(), "_playButton");
    _skinsButton = &Engine::Ui::RequireWidget<Engine::Ui::Button>(gameObject(), "_skinsButton");
}

void EnterAppPanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    BindToLifetime(_playButton->OnFirstClick().Subscribe([this](const Engine::Unit&) { PlayBtnCkick(); }));
    BindToLifetime(_skinsButton->OnFirstClick().Subscribe([this](const Engine::Unit&) { SkinsBtn(); }));
}

void EnterAppPanel::PlayBtnCkick() {
    _signalBus->Fire(Signals::OnSfxAudioPlay{Core::SfxType::WaveStart});
    _signalBus->Fire<Signals::OnEnterAppPlayBtnSignal>();
}

void EnterAppPanel::SkinsBtn() { _signalBus->Fire<Signals::OnSkinSelector>(); }

}  // namespace Screens
