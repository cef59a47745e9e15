#pragma once
// The result after a loss; it plays the defeat sound when it opens.

#include "screens/ResultPanel.h"

namespace Screens {

class LosePanel : public ResultPanel {
public:
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;
};

}  // namespace Screens
