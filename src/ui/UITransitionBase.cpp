#include "ui/UITransitionBase.h"

#include <string>

#include "core/GDebug.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIConfig.h"

namespace UI {

Engine::Ui::RectTransform& UITransitionBase::Rect() const {
    auto* r = gameObject().GetComponent<Engine::Ui::RectTransform>();
    return r != nullptr ? *r : gameObject().AddComponent<Engine::Ui::RectTransform>();
}

Engine::Ui::CanvasGroup* UITransitionBase::Group() const {
    return gameObject().GetComponent<Engine::Ui::CanvasGroup>();
}

void UITransitionBase::SetScalePosition(Engine::Vector3 localScale, Engine::Vector3 localPosition) {
    Rect().SetLocalScale(localScale);
    Rect().SetLocalPosition(localPosition);
}

void UITransitionBase::SetOffSet(Engine::Vector2 offsetMin, Engine::Vector2 offsetMax) {
    Rect().SetOffsetMin(offsetMin);
    Rect().SetOffsetMax(offsetMax);
}

void UITransitionBase::SetІizeDelta(Engine::Vector2 size) { Rect().SetSizeDelta(size); }

void UITransitionBase::SetPivot(Engine::Vector2 pivot) { Rect().SetPivot(pivot); }

void UITransitionBase::SetLocalPos(Engine::Vector3 localPosition) { Rect().SetLocalPosition(localPosition); }

float UITransitionBase::GetWightWindow() const { return Rect().GetRect().min.x; }

void UITransitionBase::ParentToHud() const {
    Engine::Ui::RectTransform* hud = UIConfig::HUD.Get();
    if (hud != nullptr && Rect().ParentRect() != hud) Rect().SetParent(hud);
}

void UITransitionBase::LogNoGroup() const {
    Core::GDebug::LogError("The screen's object '" + gameObject().Name() + "' has no group-alpha component", this,
                           UIConfig::UI_MANAGER_TRANSIT);
}

Engine::Tween UITransitionBase::FadeGroup(float to, float duration) {
    Engine::Ui::CanvasGroup* group = Group();
    if (group == nullptr || _tweens == nullptr) {
        LogNoGroup();
        return {};
    }
    const Engine::Ref<Engine::Ui::CanvasGroup> ref(group);
    return _tweens
        ->Fade(
            gameObject(),
            [ref] {
                const Engine::Ui::CanvasGroup* g = ref.Get();
                return g != nullptr ? g->Alpha() : 0.0F;
            },
            [ref](float a) {
                if (Engine::Ui::CanvasGroup* g = ref.Get()) g->SetAlpha(a);
            },
            to, duration)
        .SetEase(Engine::Ease::Linear);
}

}  // namespace UI
