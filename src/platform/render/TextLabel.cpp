#include "platform/render/TextLabel.h"

#include <cmath>

#include "platform/render/RenderScene.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

void TextLabel::Def::Read(const FieldReader& r) {
    r.Read("text", text);
    r.Read("color", color);
    r.Read("size", size);
    r.Read("outline", outline);
    if (size <= 0.0F) r.Fail("size", "must be positive");
}

Vector2 TextLabel::NodeScale() const {
    const Vector3 s = transform().LossyScale();
    return {std::abs(s.x), std::abs(s.y)};
}

bool TextLabel::Drawn() const {
    constexpr float kVanished = 1e-4F;
    if (!IsActiveAndEnabled() || _def.text.empty()) return false;
    const Vector2 s = NodeScale();
    return s.x > kVanished && s.y > kVanished;
}

void TextLabel::SetMark(std::vector<Vector2> outline, Color colour) {
    _markOutline = outline.size() >= 3 ? std::move(outline) : std::vector<Vector2>{};
    _markColor = colour;
}

void TextLabel::OnEnable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Labels.Add(*this);
}

void TextLabel::OnDisable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Labels.Remove(*this);
}

}  // namespace Engine
