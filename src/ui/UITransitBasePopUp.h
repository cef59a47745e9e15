#pragma once
// A pop-up's transition: it fades and slides in from the left, out to the right.

#include "ui/UITransitionBase.h"

namespace UI {

class UITransitBasePopUp : public UITransitionBase {
public:
    // The slide distance in HUD units.
    static constexpr float winOffset = 1000.0F;

    void Init() override;
    Engine::Tween DOTransition(UITransitionType transitType) override;
    [[nodiscard]] TransitionMaker Maker() const override { return &AddTo; }
    static UITransitionBase& AddTo(Engine::GameObject& object);

private:
    Engine::Tween Slide(float toX, Engine::Ease ease);
};

}  // namespace UI
