#include "ui/UITransitFullScreenPanel.h"

#include <string>

#include "core/GDebug.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "ui/UIConfig.h"

namespace UI {

UITransitionBase& UITransitFullScreenPanel::AddTo(Engine::GameObject& object) {
    return object.AddComponent<UITransitFullScreenPanel>();
}

void UITransitFullScreenPanel::Init() {
    ParentToHud();
    SetScalePosition({1, 1, 1}, {0, 0, 0});
    SetІizeDelta({1, 1});
    SetOffSet({0, 0}, {0, 0});
}

Engine::Tween UITransitFullScreenPanel::DOTransition(UITransitionType transitType) {
    if (Group() == nullptr) {
        LogNoGroup();
        return {};
    }
    const float t = UIConfig::ACTION_TIME_SCREEN;
    float to = 0;
    float duration = t;
    switch (transitType) {
        case UITransitionType::Show:
            to = 1;
            break;
        case UITransitionType::Hide:
            to = 0;
            break;
        case UITransitionType::Focus:
            to = 1;
            duration = t / 2;
            break;
        case UITransitionType::OutFocus:
            to = 0.8F;
            duration = t / 2;
            break;
        default:
            Core::GDebug::LogError(
                "Type transition nide Show or Hide! Current type transition : " + std::string(ToString(transitType)),
                this, UIConfig::UI_MANAGER_TRANSIT);
            return {};
    }
    Engine::Tween tween = FadeGroup(to, duration);
    tween.SetUnscaled(true);
    return tween;
}

}  // namespace UI
