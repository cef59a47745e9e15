#pragma once
// A pop-up screen: it slides in over the dimming backdrop; a tap on the backdrop may close it.

#include "ui/IUIBasePopUp.h"
#include "ui/UIPresenter.h"
#include "ui/UITransitBasePopUp.h"

namespace UI {

class BasePopUp : public UIPresenter, public IUIBasePopUp {
public:
    BasePopUp() { _canBack = true; }
    [[nodiscard]] TransitionMaker TransitionType() const override { return &UITransitBasePopUp::AddTo; }
    void SetSubstrate() override {
        if (_isSubstrate) UseSubstrate = true;
    }
    void SetXButton() override {
        if (_isXButton) UseXButton = true;
    }
    using UIPresenter::SetSubstrate;
    [[nodiscard]] bool IsWorkSubstrate() const override { return _isSubstrate; }
    void SetIsWorkSubstrate(bool on) override { _isSubstrate = on; }
    [[nodiscard]] bool IsSubstrateXButton() const override { return _isXButton; }
    void SetIsSubstrateXButton(bool on) override { _isXButton = on; }
    [[nodiscard]] UIType UiType() const override { return UIType::BasePopUp; }

private:
    bool _isSubstrate = true;
    bool _isXButton = false;
};

}  // namespace UI
