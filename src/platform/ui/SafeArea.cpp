#include "platform/ui/SafeArea.h"

#include <algorithm>

#include "platform/ui/UiSystem.h"

namespace Engine::Ui {

void SafeArea::OnEnable() {
    Widget::OnEnable();
    if (System() != nullptr) System()->AddSafeArea(*this);
}

void SafeArea::OnDisable() {
    Widget::OnDisable();
    if (UiSystem* ui = LiveSystem()) ui->RemoveSafeArea(*this);
}

void SafeArea::Apply(float width, float height, const SafeInsets& insets) {
    if (width <= 0 || height <= 0) return;
    const Vector2 min{std::clamp(insets.left / width, 0.0F, 0.5F), std::clamp(insets.bottom / height, 0.0F, 0.5F)};
    const Vector2 max{1.0F - std::clamp(insets.right / width, 0.0F, 0.5F),
                      1.0F - std::clamp(insets.top / height, 0.0F, 0.5F)};
    RectTransform& r = Layout();
    if (r.AnchorMin() == min && r.AnchorMax() == max && r.SizeDelta() == Vector2{}) return;
    r.SetAnchorMin(min);
    r.SetAnchorMax(max);
    r.SetSizeDelta({});
    r.SetAnchoredPosition({});
}

}  // namespace Engine::Ui
