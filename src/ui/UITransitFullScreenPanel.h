#pragma once
// A full-screen panel's transition: the screen fills the HUD root and fades.

#include "ui/UITransitionBase.h"

namespace UI {

class UITransitFullScreenPanel : public UITransitionBase {
public:
    void Init() override;
    Engine::Tween DOTransition(UITransitionType transitType) override;
    [[nodiscard]] TransitionMaker Maker() const override { return &AddTo; }
    static UITransitionBase& AddTo(Engine::GameObject& object);
};

}  // namespace UI
