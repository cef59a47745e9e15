#pragma once
// A fading ribbon behind a moving object: the object's recent positions, each kept for
// `time` seconds of game time, drawn as a strip facing the camera whose width and colour
// run from the start values (at the object) to the end values (at the oldest point).
// While not emitting it adds no points, and the ribbon it has runs out.

#include <array>
#include <cstddef>

#include "platform/math/Vector.h"
#include "platform/render/ComponentList.h"
#include "platform/scene/Component.h"

namespace Engine {

class FieldReader;

class TrailRenderer : public Component {
public:
    static constexpr std::size_t kMaxPoints = 96;

    struct Def {
        float time = 0.5F;
        float startWidth = 0.4F;
        float endWidth = 0.0F;
        Color startColor{1, 1, 1, 0.8F};
        Color endColor{1, 1, 1, 0.0F};
        float minVertexDistance = 0.1F;
        bool emitting = true;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def) { _def = def; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    [[nodiscard]] bool Emitting() const { return _def.emitting; }
    void SetEmitting(bool on) { _def.emitting = on; }
    void Clear() { _count = 0; }
    [[nodiscard]] float Time() const { return _def.time; }
    [[nodiscard]] const Def& Settings() const { return _def; }

    struct Point {
        Vector3 position;
        double born = 0.0;
    };
    // Points from the newest (index 0) to the oldest.
    [[nodiscard]] std::size_t PointCount() const { return _count; }
    [[nodiscard]] const Point& GetPoint(std::size_t i) const { return _points[(_head + kMaxPoints - i) % kMaxPoints]; }
    // 0 at the object, 1 at the end of the trail's lifetime, for a point born at `born`.
    [[nodiscard]] float Age(const Point& p) const;

    ListSlot& RenderSlot() { return _slot; }

private:
    void Push(Vector3 position, double now);

    Def _def;
    std::array<Point, kMaxPoints> _points{};
    std::size_t _head = 0;
    std::size_t _count = 0;
    double _now = 0.0;
    ListSlot _slot;
};

}  // namespace Engine
