#include "platform/ui/Selectable.h"

namespace Engine::Ui {

void Selectable::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    StateChanged();
    MarkDirty();
}

void Selectable::SetGroupAllows(bool allows) {
    if (allows == _groupAllows) return;
    _groupAllows = allows;
    StateChanged();
}

}  // namespace Engine::Ui
