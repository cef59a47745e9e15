#pragma once
// Keeps its rectangle inside the screen's safe area (clear of notches and rounded corners):
// its anchors follow the safe area and its offsets are zero. Put it on a direct child of the
// root that the screen's controls hang from. On a desktop `--safe-area L,T,R,B` pretends a
// notched phone.

#include "platform/input/Input.h"
#include "platform/ui/Widget.h"

namespace Engine::Ui {

class SafeArea : public Widget {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Sets the anchors from the safe insets (pixels: left, top, right, bottom) of the screen.
    void Apply(float width, float height, const SafeInsets& insets);
};

}  // namespace Engine::Ui
