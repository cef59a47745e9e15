#pragma once
// The directional light (the sun): it shines along its object's forward direction. The
// ambient term blends a sky colour (surfaces facing up) with a ground colour (facing down).

#include "platform/math/Vector.h"
#include "platform/render/ComponentList.h"
#include "platform/scene/Component.h"

namespace Engine {

class FieldReader;

class Light : public Component {
public:
    struct Def {
        Color color{1.0F, 0.96F, 0.88F, 1.0F};
        float intensity = 1.0F;
        Color ambientSky{0.62F, 0.68F, 0.78F, 1.0F};
        Color ambientGround{0.42F, 0.38F, 0.32F, 1.0F};
        float shadowStrength = 0.45F;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def) { _def = def; }

    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] Color LightColor() const { return _def.color; }
    void SetColor(Color c) { _def.color = c; }
    [[nodiscard]] float Intensity() const { return _def.intensity; }
    void SetIntensity(float i) { _def.intensity = i; }
    [[nodiscard]] Color AmbientSky() const { return _def.ambientSky; }
    [[nodiscard]] Color AmbientGround() const { return _def.ambientGround; }
    // Darkness of the round shadows under objects, 0..1.
    [[nodiscard]] float ShadowStrength() const { return _def.shadowStrength; }
    [[nodiscard]] Vector3 Direction() const;

    ListSlot& RenderSlot() { return _slot; }

private:
    Def _def;
    ListSlot _slot;
};

}  // namespace Engine
