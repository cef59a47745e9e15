#pragma once
// A capsule collider: radius, total height (caps included) and the local axis it lies
// along (0 x, 1 y, 2 z). A height below twice the radius makes it a sphere.

#include "platform/physics/Collider.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    struct Def {
        Vector3 Center;
        float Radius = 0.5F;
        float Height = 2.0F;
        int Direction = 1;
        bool IsTrigger = false;
        void Read(const FieldReader& r);
    };

    CapsuleCollider() : Collider(ShapeKind::Capsule) {}
    void Configure(const Def& d);

    [[nodiscard]] float Radius() const { return Dims().Radius; }
    [[nodiscard]] float Height() const { return Dims().Height; }
    [[nodiscard]] int Direction() const { return Dims().Direction; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int axis);
};

}  // namespace Engine
