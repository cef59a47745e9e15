#include "ui/UIPresenter.h"

#include "core/Signals.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"

namespace UI {

void UIPresenter::Def::Read(const Engine::FieldReader& r) {
    std::string o = "DEFAULT";
    r.Read("orientation", o);
    if (o == "DEFAULT") {
        orientation = UIOrientationType::DEFAULT;
    } else if (o == "PORTREAT") {
        orientation = UIOrientationType::PORTREAT;
    } else if (o == "LANSCAPE") {
        orientation = UIOrientationType::LANSCAPE;
    } else {
        r.Fail("orientation", "expected \"DEFAULT\", \"PORTREAT\" or \"LANSCAPE\"");
    }
    r.Read("isHideTimer", isHideTimer);
    r.Read("hideTime", hideTime);
    if (hideTime < 0) r.Fail("hideTime", "expected seconds >= 0");
    r.Read("useSubstrate", useSubstrate);
    r.Read("useXButton", useXButton);
}

void UIPresenter::Configure(const Def& def) {
    _orientation = def.orientation;
    IsHideTimer = def.isHideTimer;
    HideTime = def.hideTime;
    UseSubstrate = def.useSubstrate;
    UseXButton = def.useXButton;
}

void UIPresenter::Construct(Engine::SignalBus& signalBus, Engine::TweenSystem& tweens, Engine::Time& time) {
    _signalBus = &signalBus;
    _tweens = &tweens;
    _time = &time;
}

void UIPresenter::Awake() { _sceneObject = gameObject().Handle(); }

void UIPresenter::Update() {
    if (IsHideTimer) {
        _timer += _time != nullptr ? _time->DeltaTime() : 0.0F;
        if (_timer > HideTime) {
            IsHideTimer = false;
            Hide();
        }
    }
    UIUpdate();
}

void UIPresenter::Initialize(Core::ObjectArray param, ActionList actions, UITransitionBase* transParam) {
    Parameters = std::move(param);
    Actions = std::move(actions);
    const TransitionMaker make = transParam != nullptr ? transParam->Maker() : TransitionType();
    Transition = make != nullptr ? &make(gameObject()) : nullptr;
    if (Transition != nullptr && _tweens != nullptr) Transition->SetTweens(*_tweens);
    SetOrientation();
    SetSubstrate();
    SetXButton();
}

void UIPresenter::SetOrientation() {
    // The desktop window keeps its shape; on phones the orientation is fixed to portrait by
    // the application's manifest, so only a landscape request would change anything there.
}

void UIPresenter::Play(UITransitionType type, bool unscaled, std::function<void()> done) {
    if (Transition == nullptr) return;
    Engine::Tween tween = Transition->DOTransition(type);
    if (!tween.IsActive()) return;
    if (unscaled) tween.SetUnscaled(true);
    tween.OnKill(std::move(done));
}

void UIPresenter::Show() {
    _onShow.Invoke();
    if (Transition == nullptr) return;
    Transition->Init();
    Play(UITransitionType::Show, true, [this] { _onShowComplete.Invoke(); });
}

void UIPresenter::Hide() {
    if (_hideProcess) return;
    IsHideTimer = false;
    _hideProcess = true;
    _onHide.Invoke();
    Play(UITransitionType::Hide, true, [this] {
        if (_signalBus != nullptr) _signalBus->Fire(Signals::OnUIPresenterDestroySignal{this});
    });
}

void UIPresenter::Focus(bool status) {
    if (status) {
        Play(UITransitionType::Focus, false, [this] { _onFocus.Invoke(); });
    } else {
        Play(UITransitionType::OutFocus, false, [this] { _onOutOfFocus.Invoke(); });
    }
}

void UIPresenter::Destroy(bool onHideComplete) {
    if (onHideComplete) _onHideComplete.Invoke();
    _onShow.Clear();
    _onShowComplete.Clear();
    _onHide.Clear();
    _onHideComplete.Clear();
    _onFocus.Clear();
    _onOutOfFocus.Clear();
    Parameters.clear();
    Actions.clear();
    Transition = nullptr;
    if (Engine::GameObject* o = _sceneObject.Get()) GetWorld().Destroy(*o);
}

}  // namespace UI
