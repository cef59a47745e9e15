#pragma once
// The result after a loss; it plays the defeat sound when it opens.

#include "screens/ResultPanel.h"

namespace Screens {

class LosePanel : public ResultPanel {
public:
    void Awake() override;
    void Initialize(const ScreenParams& param, const ScreenActions& actions, ScreenTransition* transParam) override;
};

}  // namespace Screens
