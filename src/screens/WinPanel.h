#pragma once
// The result after a win; it opens silently.

#include "screens/ResultPanel.h"

namespace Screens {

class WinPanel : public ResultPanel {
public:
    void Awake() override {
        NameAfter<WinPanel>();
        ResultPanel::Awake();
    }
};

}  // namespace Screens
