#include "ui/UITransitBasePopUp.h"

#include <string>

#include "core/GDebug.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIConfig.h"

namespace UI {

UITransitionBase& UITransitBasePopUp::AddTo(Engine::GameObject& object) {
    return object.AddComponent<UITransitBasePopUp>();
}

void UITransitBasePopUp::Init() {
    ParentToHud();
    SetScalePosition({1, 1, 1}, {-winOffset, 0, 0});
}

Engine::Tween UITransitBasePopUp::Slide(float toX, Engine::Ease ease) {
    if (Tweens() == nullptr) return {};
    return Tweens()->LocalMoveX(transform(), toX, UIConfig::ACTION_TIME_SCREEN).SetEase(ease);
}

Engine::Tween UITransitBasePopUp::DOTransition(UITransitionType transitType) {
    if (Group() == nullptr) {
        LogNoGroup();
        return {};
    }
    const float half = UIConfig::ACTION_TIME_SCREEN / 2;
    switch (transitType) {
        case UITransitionType::Show: {
            FadeGroup(1, half);
            Engine::Vector3 p = Rect().LocalPosition();
            p.x += winOffset;
            Rect().SetLocalPosition(p);
            return Slide(0, Engine::Ease::OutBack);
        }
        case UITransitionType::Hide:
            FadeGroup(0, half);
            return Slide(winOffset, Engine::Ease::InBack);
        case UITransitionType::Focus:
            return FadeGroup(1, half);
        case UITransitionType::OutFocus:
            return FadeGroup(0.8F, half);
        default:
            Core::GDebug::LogError("Type transition popup nide Show or Hide! Current type transition : " +
                                       std::string(ToString(transitType)),
                                   this, UIConfig::UI_MANAGER_TRANSIT);
            return {};
    }
}

}  // namespace UI
