#pragma once
// The screen contract: every screen is made through IUIManager::AddItem, shown with Show(),
// closed with Hide() (animated, then destroyed by the manager) or destroyed at once.

#include <functional>
#include <vector>

#include "core/DelayedCallback.h"
#include "ui/IUIActions.h"
#include "ui/UIType.h"

namespace Engine {
class GameObject;
}

namespace UI {

class UITransitionBase;

using ActionList = std::vector<std::function<void()>>;

class IUIPresenter : public IUIActions {
public:
    [[nodiscard]] virtual bool IsBack() const = 0;
    [[nodiscard]] virtual bool IsUseSubstrate() const = 0;
    [[nodiscard]] virtual bool IsUseSubstrateXButton() const = 0;
    [[nodiscard]] virtual UIType UiType() const = 0;
    // The screen's own scene object; null once it is gone.
    [[nodiscard]] virtual Engine::GameObject* SceneObject() const = 0;
    [[nodiscard]] virtual const Core::ObjectArray& GetParameters() const = 0;
    virtual void Initialize(Core::ObjectArray param, ActionList actions, UITransitionBase* transParam) = 0;
    virtual void Show() = 0;
    virtual void Destroy(bool onHideComplete) = 0;
    virtual void SetSubstrate(bool state) = 0;
    virtual void Hide() = 0;
    virtual void Focus(bool status) = 0;
};

}  // namespace UI
