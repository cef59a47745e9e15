#pragma once
// Group alpha: multiplies the alpha of every widget under its object; at alpha 0 the group
// takes no input, and with `interactable` off none of its controls react.
//
// Template fields: "alpha" (0 to 1, default 1), "interactable" (default true),
// "blocksRaycasts" (default true: the group's widgets catch touches).

#include "platform/ui/Widget.h"

namespace Engine {
class FieldReader;
}

namespace Engine::Ui {

class CanvasGroup : public Widget {
public:
    struct Def {
        float alpha = 1.0F;
        bool interactable = true;
        bool blocksRaycasts = true;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def);

    [[nodiscard]] float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    [[nodiscard]] bool BlocksRaycasts() const { return _blocks; }
    void SetBlocksRaycasts(bool on);

private:
    float _alpha = 1.0F;
    bool _interactable = true;
    bool _blocks = true;
};

}  // namespace Engine::Ui
