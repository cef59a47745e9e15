#include "screens/ControlSettingsPanel.h"

#include <cmath>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "profile/ControlSettingsManager.h"

namespace Screens {

void ControlSettingsPanel::Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                                     Profile::ControlSettingsManager& controls) {
    UIPresenter::Construct(bus, tweens, time);
    _controls = &controls;
}

void ControlSettingsPanel::Awake() {
    UIPresenter::Awake();
    using namespace Engine::Ui;
    const Engine::GameObject& root = gameObject();
    _thresholdSlider = &RequireWidget<Slider>(root, "_thresholdSlider");
    _thresholdText = &RequireWidget<Text>(root, "_thresholdText");
    _thresholdDownButton = &RequireWidget<Button>(root, "_thresholdDownButton");
    _thresholdUpButton = &RequireWidget<Button>(root, "_thresholdUpButton");
    _cameraShakeButton = &RequireWidget<Button>(root, "_cameraShakeButton");
    // The switch's track is the button's own picture.
    _cameraShakeTrack = &RequireWidget<Image>(root, "_cameraShakeButton");
    _cameraShakeKnob = &RequireWidget<RectTransform>(root, "_cameraShakeKnob");
    _cameraShakeText = &RequireWidget<Text>(root, "_cameraShakeText");
    _closeButton = &RequireWidget<Button>(root, "_closeButton");
}

void ControlSettingsPanel::Initialize(Core::ObjectArray param, UI::ActionList actions,
                                      UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    _thresholdSlider->SetRange(static_cast<float>(Profile::ControlSettings::kMinJoystickThreshold),
                               static_cast<float>(Profile::ControlSettings::kMaxJoystickThreshold));
    BindToLifetime(_thresholdSlider->OnValueChanged().Subscribe(
        [this](const float& v) { SetThreshold(static_cast<int>(std::lround(v))); }));
    BindToLifetime(_thresholdSlider->OnRelease().Subscribe([this](const float&) { _controls->SaveChanges(); }));
    BindToLifetime(_thresholdDownButton->OnClick().Subscribe([this](const Engine::Unit&) { StepThreshold(-1); }));
    BindToLifetime(_thresholdUpButton->OnClick().Subscribe([this](const Engine::Unit&) { StepThreshold(1); }));
    BindToLifetime(_cameraShakeButton->OnClick().Subscribe([this](const Engine::Unit&) { ToggleCameraShake(); }));
    BindToLifetime(_closeButton->OnFirstClick().Subscribe([this](const Engine::Unit&) { Hide(); }));
    ShowThreshold();
    ShowCameraShake();
}

void ControlSettingsPanel::Destroy(bool onHideComplete) {
    // A drag the back key or the backdrop cut short is kept too.
    _controls->SaveChanges();
    UIPresenter::Destroy(onHideComplete);
}

void ControlSettingsPanel::StepThreshold(int by) {
    SetThreshold(_controls->Settings().JoystickThreshold + by);
    _controls->SaveChanges();
}

void ControlSettingsPanel::SetThreshold(int pixels) {
    _controls->SetJoystickThreshold(pixels);
    ShowThreshold();
}

void ControlSettingsPanel::ShowThreshold() {
    const int pixels = _controls->Settings().JoystickThreshold;
    _thresholdSlider->SetValueWithoutNotify(static_cast<float>(pixels));
    _thresholdText->SetText(std::to_string(pixels) + " px");
    _thresholdDownButton->SetInteractable(pixels > Profile::ControlSettings::kMinJoystickThreshold);
    _thresholdUpButton->SetInteractable(pixels < Profile::ControlSettings::kMaxJoystickThreshold);
}

void ControlSettingsPanel::ToggleCameraShake() {
    _controls->SetCameraShake(!_controls->Settings().CameraShake);
    _controls->SaveChanges();
    ShowCameraShake();
}

void ControlSettingsPanel::ShowCameraShake() {
    const bool on = _controls->Settings().CameraShake;
    _cameraShakeTrack->SetColor(on ? kOnColor : kOffColor);
    _cameraShakeKnob->SetAnchoredPosition({on ? kKnobTravel : -kKnobTravel, 0.0F});
    _cameraShakeText->SetText(on ? "ON" : "OFF");
    // The caption sits on the side the knob has left.
    _cameraShakeText->Layout().SetAnchoredPosition({on ? -kCaptionTravel : kCaptionTravel, 0.0F});
}

}  // namespace Screens
