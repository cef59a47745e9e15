#pragma once
// The drawn joystick: while a finger steers, a translucent base at the joystick's trailing
// anchor and a knob at the finger, kept clear of the character, fading out after the finger
// lifts. It lives on a widget root of its own (template "JoystickView", in templates/hud)
// that the player's character makes and removes with itself.

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Engine {
class Input;
class Time;
namespace Ui {
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace Ui
}  // namespace Engine

namespace Player {

class PlayerCharacterController;

// Where the base and the knob are drawn, in screen pixels.
struct JoystickPlacement {
    Engine::Vector2 base;
    Engine::Vector2 knob;
};

// The anchor and the finger, moved together only as far as keeps a circle around both
// drawings clear of the character's circle (straight down when the two centres meet).
JoystickPlacement PlaceJoystick(Engine::Vector2 anchor, Engine::Vector2 finger, float drawRadius,
                                Engine::Vector2 character, float characterRadius);

class JoystickView : public Engine::Component {
public:
    static constexpr float kShownAlpha = 0.5F;
    static constexpr float kFadeTime = 0.35F;  // real seconds from shown to gone after the lift

    void Awake() override;
    void LateUpdate() override;
    // Starts drawing the joystick of `player`, read from `input`, fading on `time`'s real clock.
    void Follow(const PlayerCharacterController& player, const Engine::Input& input, const Engine::Time& time);
    void Unfollow() { _player = nullptr; }
    [[nodiscard]] float Alpha() const;

private:
    [[nodiscard]] bool FingerDown() const;
    void Place(float scale);

    const PlayerCharacterController* _player = nullptr;
    const Engine::Input* _input = nullptr;
    const Engine::Time* _time = nullptr;
    Engine::Ui::Canvas* _canvas = nullptr;
    Engine::Ui::CanvasGroup* _group = nullptr;
    Engine::Ui::RectTransform* _base = nullptr;
    Engine::Ui::RectTransform* _knob = nullptr;
};

}  // namespace Player
