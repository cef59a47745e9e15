#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/render/RenderScene.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"

namespace Engine {

void TrailRenderer::Def::Read(const FieldReader& r) {
    r.Read("time", time);
    r.Read("startWidth", startWidth);
    r.Read("endWidth", endWidth);
    r.Read("startColor", startColor);
    r.Read("endColor", endColor);
    r.Read("minVertexDistance", minVertexDistance);
    r.Read("emitting", emitting);
    if (time <= 0.0F) r.Fail("time", "must be positive");
    if (startWidth < 0.0F || endWidth < 0.0F) r.Fail("startWidth", "widths must not be negative");
}

void TrailRenderer::OnEnable() {
    _count = 0;
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Trails.Add(*this);
}

void TrailRenderer::OnDisable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Trails.Remove(*this);
}

void TrailRenderer::LateUpdate() {
    const auto* time = GetWorld().TryGetSystem<Engine::Time>();
    _now = time == nullptr ? _now : time->GameTime();
    while (_count > 0 && _now - GetPoint(_count - 1).born > _def.time) --_count;
    if (!_def.emitting) return;
    const Vector3 p = transform().Position();
    // The newest point rides with the object; a new one is left behind past the spacing.
    if (_count >= 2 && Vector3::Distance(GetPoint(1).position, p) < _def.minVertexDistance) {
        _points[_head] = {p, _now};
        return;
    }
    Push(p, _now);
}

void TrailRenderer::Push(Vector3 position, double now) {
    if (_count > 0) _head = (_head + 1) % kMaxPoints;
    _points[_head] = {position, now};
    _count = std::min(_count + 1, kMaxPoints);
}

float TrailRenderer::Age(const Point& p) const {
    return std::clamp(static_cast<float>((_now - p.born) / _def.time), 0.0F, 1.0F);
}

}  // namespace Engine
