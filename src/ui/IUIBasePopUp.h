#pragma once
// The pop-up screen's backdrop switches.

namespace UI {

class IUIBasePopUp {
public:
    virtual ~IUIBasePopUp() = default;
    [[nodiscard]] virtual bool IsWorkSubstrate() const = 0;
    virtual void SetIsWorkSubstrate(bool on) = 0;
    [[nodiscard]] virtual bool IsSubstrateXButton() const = 0;
    virtual void SetIsSubstrateXButton(bool on) = 0;
};

}  // namespace UI
