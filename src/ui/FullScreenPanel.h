#pragma once
// The base of every screen of the game: it fills the HUD root and fades in and out.

#include "ui/UIPresenter.h"
#include "ui/UITransitFullScreenPanel.h"

namespace UI {

class FullScreenPanel : public UIPresenter {
public:
    FullScreenPanel() { _canBack = true; }
    [[nodiscard]] UIType UiType() const override { return UIType::FullScreenPanel; }
    [[nodiscard]] TransitionMaker TransitionType() const override { return &UITransitFullScreenPanel::AddTo; }
};

}  // namespace UI
