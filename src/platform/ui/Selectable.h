#pragma once
// Base of the widgets that take touches (button, slider, text input). A touch that begins on
// one belongs to it until it ends and never reaches the game's own touch reading. Its
// `interactable` switch and those of the groups above it decide whether it reacts.

#include <string_view>

#include "platform/ui/Widget.h"

namespace Engine::Ui {

class Selectable : public Widget {
public:
    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable itself and under groups that allow it.
    [[nodiscard]] bool IsInteractable() const { return _interactable && _groupAllows; }
    // Set by the widget layer as it walks the tree.
    void SetGroupAllows(bool allows);
    // False under a group at alpha 0 or one that blocks touches: nothing reaches it.
    [[nodiscard]] bool IsReachable() const { return _reachable; }
    void SetReachable(bool reachable) { _reachable = reachable; }

    // Positions are in the widget's own space (the pivot at the origin).
    virtual void OnPointerDown(Vector2 /*local*/, const Engine::Ui::Rect& /*rect*/) {}
    virtual void OnPointerMove(Vector2 /*local*/, const Engine::Ui::Rect& /*rect*/, bool /*inside*/) {}
    virtual void OnPointerUp(Vector2 /*local*/, const Engine::Ui::Rect& /*rect*/, bool /*inside*/) {}
    // A press by a script (`press SCREEN/NAME`); false when the widget does not react.
    virtual bool Press() = 0;
    // "button", "slider" or "input", for state dumps.
    [[nodiscard]] virtual std::string_view Kind() const = 0;

protected:
    void SetInitialInteractable(bool on) { _interactable = on; }
    // The look follows the interactable state.
    virtual void StateChanged() {}

private:
    bool _interactable = true;
    bool _groupAllows = true;
    bool _reachable = true;
};

}  // namespace Engine::Ui
