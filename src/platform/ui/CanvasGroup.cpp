#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/templates/FieldReader.h"

namespace Engine::Ui {

void CanvasGroup::Def::Read(const FieldReader& r) {
    r.Read("alpha", alpha);
    if (alpha < 0 || alpha > 1) r.Fail("alpha", "expected a fraction in [0, 1]");
    r.Read("interactable", interactable);
    r.Read("blocksRaycasts", blocksRaycasts);
}

void CanvasGroup::Configure(const Def& def) {
    _alpha = def.alpha;
    _interactable = def.interactable;
    _blocks = def.blocksRaycasts;
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.0F, 1.0F);
    if (alpha == _alpha) return;
    _alpha = alpha;
    MarkDirty();
}

void CanvasGroup::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    MarkDirty();
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
    if (on == _blocks) return;
    _blocks = on;
    MarkDirty();
}

}  // namespace Engine::Ui
