#include "player/JoystickView.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetLookup.h"
#include "player/PlayerCharacterController.h"

namespace Player {

namespace {

constexpr float kCharacterHeight = 1.8F;  // metres: the figure's feet to its head

}  // namespace

JoystickPlacement PlaceJoystick(Engine::Vector2 anchor, Engine::Vector2 finger, float drawRadius,
                                Engine::Vector2 character, float characterRadius) {
    const Engine::Vector2 middle = (anchor + finger) * 0.5F;
    const float reach = Engine::Vector2::Distance(anchor, finger) * 0.5F + drawRadius + characterRadius;
    const Engine::Vector2 away = middle - character;
    const float distance = away.Magnitude();
    if (distance >= reach) return {anchor, finger};
    const Engine::Vector2 direction = distance > 1e-3F ? away / distance : Engine::Vector2{0.0F, -1.0F};
    const Engine::Vector2 shift = direction * (reach - distance);
    return {anchor + shift, finger + shift};
}

void JoystickView::Awake() {
    _canvas = gameObject().GetComponent<Engine::Ui::Canvas>();
    _group = gameObject().GetComponent<Engine::Ui::CanvasGroup>();
    _base = &Engine::Ui::RequireWidget<Engine::Ui::RectTransform>(gameObject(), "_base");
    _knob = &Engine::Ui::RequireWidget<Engine::Ui::RectTransform>(gameObject(), "_knob");
    if (_group != nullptr) _group->SetAlpha(0.0F);
}

void JoystickView::Follow(const PlayerCharacterController& player, const Engine::Input& input,
                          const Engine::Time& time) {
    _player = &player;
    _input = &input;
    _time = &time;
}

float JoystickView::Alpha() const { return _group != nullptr ? _group->Alpha() : 0.0F; }

bool JoystickView::FingerDown() const {
    if (_player == nullptr || _input == nullptr || !_player->Alive() || _input->TouchCount() == 0) return false;
    const Engine::TouchPhase phase = _input->GetTouch(0).phase;
    return phase != Engine::TouchPhase::Ended && phase != Engine::TouchPhase::Canceled;
}

void JoystickView::LateUpdate() {
    if (_group == nullptr || _canvas == nullptr || _time == nullptr) return;
    if (FingerDown()) {
        const float scale =
            _canvas->ScaleFor(static_cast<float>(_input->ScreenWidth()), static_cast<float>(_input->ScreenHeight()));
        Place(scale);
        if (_group->Alpha() != kShownAlpha) _group->SetAlpha(kShownAlpha);
        return;
    }
    if (_group->Alpha() <= 0.0F) return;
    const float step = kShownAlpha * _time->UnscaledDeltaTime() / kFadeTime;
    _group->SetAlpha(std::max(0.0F, _group->Alpha() - step));
}

void JoystickView::Place(float scale) {
    const Engine::Vector2 finger = _input->GetTouch(0).position;
    const float drawRadius = std::max(_base->SizeDelta().x, _knob->SizeDelta().x) * 0.5F * scale;
    Engine::Vector2 character{-1e6F, -1e6F};
    float characterRadius = 0.0F;
    if (const Engine::Camera* cam = Engine::Camera::Main(_player->GetWorld())) {
        const Engine::Vector3 feet = _player->transform().Position();
        const Engine::Vector3 head = feet + Engine::Vector3{0.0F, kCharacterHeight, 0.0F};
        const Engine::Vector3 a = cam->WorldToScreenPoint(feet);
        const Engine::Vector3 b = cam->WorldToScreenPoint(head);
        if (a.z > 0.0F && b.z > 0.0F) {
            character = {(a.x + b.x) * 0.5F, (a.y + b.y) * 0.5F};
            characterRadius = Engine::Vector2::Distance({a.x, a.y}, {b.x, b.y}) * 0.5F;
        }
    }
    const JoystickPlacement p = PlaceJoystick(_player->FirstPressPos(), finger, drawRadius, character, characterRadius);
    _base->SetAnchoredPosition(p.base / scale);
    _knob->SetAnchoredPosition(p.knob / scale);
}

}  // namespace Player
