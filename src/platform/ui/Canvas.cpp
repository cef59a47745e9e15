#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/templates/FieldReader.h"
#include "platform/ui/UiSystem.h"

namespace Engine::Ui {

void Canvas::Def::Read(const FieldReader& r) {
    r.Read("referenceResolution", referenceResolution);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        r.Fail("referenceResolution", "expected a positive width and height");
    }
    r.Read("match", match);
    if (match < 0 || match > 1) r.Fail("match", "expected a fraction in [0, 1] (0 matches the width, 1 the height)");
    r.Read("expand", expand);
    r.Read("sortOrder", sortOrder);
}

void Canvas::Configure(const Def& def) {
    _reference = def.referenceResolution;
    _match = def.match;
    _expand = def.expand;
    _sortOrder = def.sortOrder;
}

void Canvas::Awake() {
    Widget::Awake();
    // The root fills the screen: its size is set from the window on every layout.
    Layout().SetAnchorMin({0.5F, 0.5F});
    Layout().SetAnchorMax({0.5F, 0.5F});
    Layout().SetPivot({0.5F, 0.5F});
}

void Canvas::OnEnable() {
    Widget::OnEnable();
    if (System() != nullptr) System()->AddCanvas(*this);
}

void Canvas::OnDisable() {
    Widget::OnDisable();
    if (UiSystem* ui = LiveSystem()) ui->RemoveCanvas(*this);
}

void Canvas::SetMatch(float match) {
    _match = std::clamp(match, 0.0F, 1.0F);
    MarkDirty();
}

float Canvas::ScaleFor(float width, float height) const {
    const float sx = width / _reference.x;
    const float sy = height / _reference.y;
    if (_expand) return std::min(sx, sy);
    return std::exp(std::log(sx) * (1.0F - _match) + std::log(sy) * _match);
}

}  // namespace Engine::Ui
