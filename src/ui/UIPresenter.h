#pragma once
// Base of every screen: a component on the screen's root object. It keeps the screen's
// parameters, adds its transition component, plays the show and hide transitions on real
// time (so they run while the game is frozen) and raises the screen's life-cycle events. A
// finished hide asks the manager, through OnUIPresenterDestroySignal, to destroy the screen.
//
// A screen with dependencies of its own declares Construct with the base's first and passes
// them on: `void Construct(Engine::SignalBus& b, Engine::TweenSystem& t, Engine::Time& time,
// Match::PlayerScoreModel& m) { UIPresenter::Construct(b, t, time); _model = &m; }`. Template
// fields: "orientation" ("DEFAULT", "PORTREAT", "LANSCAPE"), "isHideTimer", "hideTime",
// "useSubstrate", "useXButton"; a screen's own Def derives from UIPresenter::Def.

#include <string>

#include "core/DelayedCallback.h"
#include "platform/di/SignalBus.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/IUIPresenter.h"
#include "ui/UIOrientationType.h"
#include "ui/UITransitionBase.h"

namespace Engine {
class FieldReader;
class Time;
class TweenSystem;
}  // namespace Engine

namespace UI {

class UIPresenter : public Engine::Component, public IUIPresenter {
public:
    struct Def {
        UIOrientationType orientation = UIOrientationType::DEFAULT;
        bool isHideTimer = false;
        float hideTime = 0.0F;
        bool useSubstrate = false;
        bool useXButton = false;
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& def);
    void Construct(Engine::SignalBus& signalBus, Engine::TweenSystem& tweens, Engine::Time& time);

    UIPresenter() { _canBack = true; }

    void Awake() override;
    void Update() override;

    [[nodiscard]] bool IsBack() const override { return _canBack; }
    [[nodiscard]] bool IsUseSubstrate() const override { return UseSubstrate; }
    [[nodiscard]] bool IsUseSubstrateXButton() const override { return UseXButton; }
    [[nodiscard]] Engine::GameObject* SceneObject() const override { return _sceneObject.Get(); }
    [[nodiscard]] const Core::ObjectArray& GetParameters() const override { return Parameters; }
    void SetSubstrate(bool state) override { UseSubstrate = state; }
    void Focus(bool status) override;

    void AddOnShowEvent(UIAction handler) override { _onShow.Add(std::move(handler)); }
    void RemoveOnShowEvent(const UIAction& handler) override { _onShow.Remove(handler); }
    void AddOnShowCompleteEvent(UIAction handler) override { _onShowComplete.Add(std::move(handler)); }
    void RemoveOnShowCompleteEvent(const UIAction& handler) override { _onShowComplete.Remove(handler); }
    void AddOnHideEvent(UIAction handler) override { _onHide.Add(std::move(handler)); }
    void RemoveOnHideEvent(const UIAction& handler) override { _onHide.Remove(handler); }
    void AddOnHideCompleteEvent(UIAction handler) override { _onHideComplete.Add(std::move(handler)); }
    void RemoveOnHideCompleteEvent(const UIAction& handler) override { _onHideComplete.Remove(handler); }
    void AddOnFocusEvent(UIAction handler) override { _onFocus.Add(std::move(handler)); }
    void RemoveOnFocusEvent(const UIAction& handler) override { _onFocus.Remove(handler); }
    void AddOnOutOfFocusEvent(UIAction handler) { _onOutOfFocus.Add(std::move(handler)); }
    void RemoveOnOutOfFocusEvent(const UIAction& handler) { _onOutOfFocus.Remove(handler); }

    // The kind of transition component this screen adds; null for the bare base.
    [[nodiscard]] virtual TransitionMaker TransitionType() const { return nullptr; }
    [[nodiscard]] UIType UiType() const override { return UIType::Default; }
    [[nodiscard]] UITransitionBase* GetTransition() const { return Transition; }
    void SetTransition(UITransitionBase* transition) { Transition = transition; }
    void Destroy(bool onHideComplete) override;
    void Initialize(Core::ObjectArray param, ActionList actions, UITransitionBase* transParam) override;
    void Show() override;
    void Hide() override;
    // The screens' per-frame hook.
    virtual void UIUpdate() {}
    virtual void SetSubstrate() {}
    virtual void SetXButton() {}
    virtual void SetOrientation();
    // Hiding has begun.
    [[nodiscard]] bool IsHiding() const { return _hideProcess; }
    [[nodiscard]] UIOrientationType Orientation() const { return _orientation; }

protected:
    Engine::SignalBus* _signalBus = nullptr;
    UIOrientationType _orientation = UIOrientationType::DEFAULT;
    bool _canBack = true;
    bool UseSubstrate = false;
    bool UseXButton = false;
    Core::ObjectArray Parameters;
    ActionList Actions;
    UITransitionBase* Transition = nullptr;
    bool IsHideTimer = false;
    float HideTime = 0.0F;

private:
    // Plays `type` on real time and raises `done` when the tween ends or is stopped.
    void Play(UITransitionType type, bool unscaled, std::function<void()> done);

    UIEvent _onShow;
    UIEvent _onShowComplete;
    UIEvent _onHide;
    UIEvent _onHideComplete;
    UIEvent _onFocus;
    UIEvent _onOutOfFocus;
    Engine::ObjectHandle _sceneObject;
    float _timer = 0.0F;
    bool _hideProcess = false;
    Engine::TweenSystem* _tweens = nullptr;
    Engine::Time* _time = nullptr;
};

}  // namespace UI
