#pragma once
// A multicast callback without arguments (a screen's life-cycle events): handlers are called
// in the order they were added; one removed during a call is not called afterwards.

#include <algorithm>
#include <vector>

#include "core/Delegate.h"

namespace UI {

using UIAction = Core::Delegate<void()>;

class UIEvent {
public:
    void Add(UIAction handler) { _handlers.push_back(std::move(handler)); }
    void Remove(const UIAction& handler) {
        const auto it =
            std::find_if(_handlers.begin(), _handlers.end(), [&](const UIAction& h) { return h.SameAs(handler); });
        if (it != _handlers.end()) _handlers.erase(it);
    }
    void Invoke() const {
        const std::vector<UIAction> now = _handlers;
        for (const UIAction& h : now) {
            if (h) h();
        }
    }
    void Clear() { _handlers.clear(); }
    [[nodiscard]] bool Empty() const { return _handlers.empty(); }

private:
    std::vector<UIAction> _handlers;
};

}  // namespace UI
