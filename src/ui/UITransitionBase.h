#pragma once
// Base of a screen's transition component: places the screen under the HUD root at its start
// pose (Init) and plays a tween for showing, hiding and focus (DOTransition); none when it
// cannot, with the reason logged. The screen's presenter adds it and hands it the tweens.

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "ui/UITransitionType.h"

namespace Engine {
class GameObject;
class TweenSystem;
namespace Ui {
class CanvasGroup;
class RectTransform;
}  // namespace Ui
}  // namespace Engine

namespace UI {

class UITransitionBase;
// Adds a transition component of one kind to an object.
using TransitionMaker = UITransitionBase& (*)(Engine::GameObject&);

class UITransitionBase : public Engine::Component {
public:
    virtual void Init() {}
    // The tween of the transition, playing; an inactive tween when there is none.
    virtual Engine::Tween DOTransition(UITransitionType transitType) = 0;
    // Adds a component of this one's kind to `object`.
    [[nodiscard]] virtual TransitionMaker Maker() const = 0;

    void SetTweens(Engine::TweenSystem& tweens) { _tweens = &tweens; }

    void SetScalePosition(Engine::Vector3 localScale, Engine::Vector3 localPosition);
    void SetOffSet(Engine::Vector2 offsetMin, Engine::Vector2 offsetMax);
    void SetІizeDelta(Engine::Vector2 size);
    void SetPivot(Engine::Vector2 pivot);
    void SetLocalPos(Engine::Vector3 localPosition);
    // The x coordinate of its own rectangle (its left edge, from the pivot).
    [[nodiscard]] float GetWightWindow() const;

protected:
    [[nodiscard]] Engine::Ui::RectTransform& Rect() const;
    [[nodiscard]] Engine::Ui::CanvasGroup* Group() const;
    [[nodiscard]] Engine::TweenSystem* Tweens() const { return _tweens; }
    // Puts the screen under the HUD root, keeping its layout values.
    void ParentToHud() const;
    // A linear fade of the group alpha on scaled time, or an inactive tween without a group
    // (logging why).
    Engine::Tween FadeGroup(float to, float duration);
    void LogNoGroup() const;

private:
    Engine::TweenSystem* _tweens = nullptr;
};

}  // namespace UI
