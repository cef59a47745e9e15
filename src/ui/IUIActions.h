#pragma once
// Adding and removing handlers of a screen's life-cycle events.

#include "ui/UIEvent.h"

namespace UI {

class IUIActions {
public:
    virtual ~IUIActions() = default;
    virtual void AddOnShowEvent(UIAction handler) = 0;
    virtual void RemoveOnShowEvent(const UIAction& handler) = 0;
    virtual void AddOnShowCompleteEvent(UIAction handler) = 0;
    virtual void RemoveOnShowCompleteEvent(const UIAction& handler) = 0;
    virtual void AddOnHideEvent(UIAction handler) = 0;
    virtual void RemoveOnHideEvent(const UIAction& handler) = 0;
    virtual void AddOnHideCompleteEvent(UIAction handler) = 0;
    virtual void RemoveOnHideCompleteEvent(const UIAction& handler) = 0;
    virtual void AddOnFocusEvent(UIAction handler) = 0;
    virtual void RemoveOnFocusEvent(const UIAction& handler) = 0;
};

}  // namespace UI
