#include "platform/render/Light.h"

#include "platform/render/RenderScene.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

void Light::Def::Read(const FieldReader& r) {
    r.Read("color", color);
    r.Read("intensity", intensity);
    r.Read("ambientSky", ambientSky);
    r.Read("ambientGround", ambientGround);
    r.Read("shadowStrength", shadowStrength);
    if (intensity < 0.0F) r.Fail("intensity", "must not be negative");
    if (shadowStrength < 0.0F || shadowStrength > 1.0F) r.Fail("shadowStrength", "must be between 0 and 1");
}

void Light::OnEnable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Lights.Add(*this);
}

void Light::OnDisable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Lights.Remove(*this);
}

Vector3 Light::Direction() const { return transform().Forward(); }

}  // namespace Engine
