#pragma once
// A camera: perspective (vertical field of view) or orthographic (half height), clip
// planes, and the sky behind everything (a flat colour, or a gradient from the horizon
// to the top of the screen). Projections follow the drawing exactly and need no GL, so
// game logic can use them in headless runs:
//   viewport: (0, 0) bottom-left, (1, 1) top-right, z = distance in front of the camera;
//   screen:   pixels with the origin at the bottom-left, z as above.
// The screen size is the window's (Input's screen size).

#include "platform/math/Vector.h"
#include "platform/render/ComponentList.h"
#include "platform/render/Matrix4x4.h"
#include "platform/scene/Component.h"

namespace Engine {

class FieldReader;
class World;

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

class Camera : public Component {
public:
    struct Def {
        float fieldOfView = 60.0F;
        bool orthographic = false;
        float orthographicSize = 5.0F;
        float nearClipPlane = 0.3F;
        float farClipPlane = 1000.0F;
        Color background{0.53F, 0.78F, 0.95F, 1.0F};
        Color skyTop{0.53F, 0.78F, 0.95F, 1.0F};
        // Opaque surfaces nearer than x metres are not drawn, beyond y fully, and thinned out
        // in between, so that what passes right in front of the lens does not blind the
        // view; (0, 0) is off.
        Vector2 nearFade;
        bool main = true;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def);

    void OnEnable() override;
    void OnDisable() override;

    // The main camera of `world` (first enabled camera marked main); null when none.
    static Camera* Main(const World& world);

    [[nodiscard]] float FieldOfView() const { return _def.fieldOfView; }
    void SetFieldOfView(float deg) { _def.fieldOfView = deg; }
    [[nodiscard]] bool Orthographic() const { return _def.orthographic; }
    void SetOrthographic(bool on) { _def.orthographic = on; }
    [[nodiscard]] float OrthographicSize() const { return _def.orthographicSize; }
    void SetOrthographicSize(float size) { _def.orthographicSize = size; }
    [[nodiscard]] float NearClipPlane() const { return _def.nearClipPlane; }
    [[nodiscard]] float FarClipPlane() const { return _def.farClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane);
    // Colour at the horizon (and everywhere when the top colour is the same).
    [[nodiscard]] Color BackgroundColor() const { return _def.background; }
    void SetBackgroundColor(Color c) { _def.background = c; }
    [[nodiscard]] Color SkyTopColor() const { return _def.skyTop; }
    void SetSkyTopColor(Color c) { _def.skyTop = c; }
    [[nodiscard]] Vector2 NearFade() const { return _def.nearFade; }
    void SetNearFade(Vector2 startEnd) { _def.nearFade = startEnd; }
    [[nodiscard]] bool IsMain() const { return _def.main; }

    [[nodiscard]] int PixelWidth() const;
    [[nodiscard]] int PixelHeight() const;
    [[nodiscard]] float Aspect() const;

    [[nodiscard]] Matrix4x4 WorldToCameraMatrix() const;
    [[nodiscard]] Matrix4x4 ProjectionMatrix() const;
    [[nodiscard]] Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // A ray from the near plane through a viewport point.
    [[nodiscard]] Ray ViewportPointToRay(Vector3 viewport) const;
    [[nodiscard]] Ray ScreenPointToRay(Vector3 screen) const;

    ListSlot& RenderSlot() { return _slot; }

private:
    Def _def;
    ListSlot _slot;
};

}  // namespace Engine
