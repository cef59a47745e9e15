#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/RenderScene.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

void Camera::Def::Read(const FieldReader& r) {
    r.Read("fieldOfView", fieldOfView);
    r.Read("orthographic", orthographic);
    r.Read("orthographicSize", orthographicSize);
    r.Read("nearClipPlane", nearClipPlane);
    r.Read("farClipPlane", farClipPlane);
    r.Read("background", background);
    skyTop = background;
    r.Read("skyTop", skyTop);
    r.Read("nearFade", nearFade);
    r.Read("main", main);
    if (nearFade.x < 0.0F || nearFade.y < nearFade.x) r.Fail("nearFade", "must satisfy 0 <= start <= end");
    if (fieldOfView <= 0.0F || fieldOfView >= 180.0F) r.Fail("fieldOfView", "must be between 0 and 180 degrees");
    if (orthographicSize <= 0.0F) r.Fail("orthographicSize", "must be positive");
    if (nearClipPlane <= 0.0F || farClipPlane <= nearClipPlane) {
        r.Fail("farClipPlane", "the clip planes must satisfy 0 < near < far");
    }
}

void Camera::Configure(const Def& def) { _def = def; }

void Camera::OnEnable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Cameras.Add(*this);
}

void Camera::OnDisable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Cameras.Remove(*this);
}

Camera* Camera::Main(const World& world) {
    auto* s = world.TryGetSystem<RenderScene>();
    return s == nullptr ? nullptr : s->MainCamera();
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    _def.nearClipPlane = nearPlane;
    _def.farClipPlane = farPlane;
}

int Camera::PixelWidth() const {
    const auto* in = GetWorld().TryGetSystem<Input>();
    return in == nullptr ? 1080 : std::max(1, in->ScreenWidth());
}

int Camera::PixelHeight() const {
    const auto* in = GetWorld().TryGetSystem<Input>();
    return in == nullptr ? 1920 : std::max(1, in->ScreenHeight());
}

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
    return Matrix4x4::RigidInverse(transform().Position(), transform().Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (_def.orthographic) {
        return Matrix4x4::Orthographic(_def.orthographicSize, Aspect(), _def.nearClipPlane, _def.farClipPlane);
    }
    return Matrix4x4::Perspective(_def.fieldOfView, Aspect(), _def.nearClipPlane, _def.farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint(world);
    const Vector4 clip = ProjectionMatrix().Multiply({view.x, view.y, view.z, 1.0F});
    const float w = std::fabs(clip.w) > 1e-7F ? clip.w : 1e-7F;
    return {clip.x / w * 0.5F + 0.5F, clip.y / w * 0.5F + 0.5F, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float nx = viewport.x * 2.0F - 1.0F;
    const float ny = viewport.y * 2.0F - 1.0F;
    Vector3 view;
    if (_def.orthographic) {
        view = {nx * _def.orthographicSize * Aspect(), ny * _def.orthographicSize, viewport.z};
    } else {
        const float t = std::tan(_def.fieldOfView * 0.5F * 0.017453292F);
        view = {nx * viewport.z * t * Aspect(), ny * viewport.z * t, viewport.z};
    }
    return transform().Position() + transform().Rotation() * view;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, _def.nearClipPlane});
    const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, _def.nearClipPlane + 1.0F});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace Engine
