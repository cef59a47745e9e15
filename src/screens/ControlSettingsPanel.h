#pragma once
// The control settings, a small pop-up over the home screen: the joystick's threshold on a
// slider with a step either side and its value in pixels, a switch for the camera's shake,
// and a close button. Every change applies at once; a step or the switch is stored at once, a
// drag of the slider when the finger lifts (and whatever is left when the panel goes).

#include "platform/math/Vector.h"
#include "ui/BasePopUp.h"

namespace Engine {
class Time;
class TweenSystem;
namespace Ui {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace Ui
}  // namespace Engine
namespace Profile {
class ControlSettingsManager;
}

namespace Screens {

class ControlSettingsPanel : public UI::BasePopUp {
public:
    // The switch's track when the shake is on (grass) and off (slate).
    static constexpr Engine::Color kOnColor{112.0F / 255, 194.0F / 255, 77.0F / 255, 1.0F};
    static constexpr Engine::Color kOffColor{91.0F / 255, 107.0F / 255, 128.0F / 255, 1.0F};
    // How far the switch's knob and caption sit either side of the track's centre, in
    // reference pixels.
    static constexpr float kKnobTravel = 60.0F;
    static constexpr float kCaptionTravel = 48.0F;

    // A tap on the dimmed backdrop closes the panel too.
    ControlSettingsPanel() { SetIsSubstrateXButton(true); }
    void Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                   Profile::ControlSettingsManager& controls);
    void Awake() override;
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;
    void Destroy(bool onHideComplete) override;

    // One pixel down or up, within the range.
    void StepThreshold(int by);
    void ToggleCameraShake();

private:
    void SetThreshold(int pixels);
    void ShowThreshold();
    void ShowCameraShake();

    Engine::Ui::Slider* _thresholdSlider = nullptr;
    Engine::Ui::Text* _thresholdText = nullptr;
    Engine::Ui::Button* _thresholdDownButton = nullptr;
    Engine::Ui::Button* _thresholdUpButton = nullptr;
    Engine::Ui::Button* _cameraShakeButton = nullptr;
    Engine::Ui::Image* _cameraShakeTrack = nullptr;
    Engine::Ui::RectTransform* _cameraShakeKnob = nullptr;
    Engine::Ui::Text* _cameraShakeText = nullptr;
    Engine::Ui::Button* _closeButton = nullptr;
    Profile::ControlSettingsManager* _controls = nullptr;
};

}  // namespace Screens
