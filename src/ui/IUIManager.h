#pragma once
// The screen manager's contract: screens are created, stacked (the last is on top), shown by
// their callers, hidden or destroyed; the backdrop follows the top screen.

#include <string>
#include <vector>

#include "core/DelayedCallback.h"
#include "platform/base/TypeName.h"
#include "platform/templates/TemplateLibrary.h"
#include "ui/IUIPresenter.h"

namespace UI {

class UIPresenter;

class IUIManager {
public:
    virtual ~IUIManager() = default;
    // The live screens, bottom first.
    [[nodiscard]] virtual std::vector<IUIPresenter*> GetUIPool() const = 0;
    // Creates, initialises and stacks a screen of class T from its factory; does not show it.
    // The screen's object is named after T ("HomeScreenPanel").
    template <class T>
    IUIPresenter* AddItem(Engine::TemplateFactory<T>& factory, Core::ObjectArray prms, ActionList actions,
                          UITransitionBase* trParam, bool SetSubstrate, bool Substrate) {
        return AddMade(factory.Create(HudObject()), std::string(Engine::ShortTypeName<T>()), std::move(prms),
                       std::move(actions), trParam, SetSubstrate, Substrate);
    }
    virtual void Reinstall() = 0;
    virtual void DestroyItem(IUIPresenter* item, bool quick, bool OnHideComplete) = 0;
    virtual void DestroyAllItems() = 0;

protected:
    // The object screens are made under (the HUD root), or null.
    [[nodiscard]] virtual Engine::GameObject* HudObject() const = 0;
    virtual IUIPresenter* AddMade(UIPresenter* presenter, const std::string& name, Core::ObjectArray prms,
                                  ActionList actions, UITransitionBase* trParam, bool SetSubstrate, bool Substrate) = 0;
};

}  // namespace UI
