#include "platform/render/TextLabel.h"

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

void TextLabel::OnEnable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Labels.Add(*this);
}

void TextLabel::OnDisable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Labels.Remove(*this);
}

}  // namespace Engine
