#pragma once
// A sphere collider; its radius may change every frame.

#include "platform/physics/Collider.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    struct Def {
        Vector3 Center;
        float Radius = 0.5F;
        bool IsTrigger = false;
        void Read(const FieldReader& r);
    };

    SphereCollider() : Collider(ShapeKind::Sphere) {}
    void Configure(const Def& d);

    [[nodiscard]] float Radius() const { return Dims().Radius; }
    void SetRadius(float radius);
};

}  // namespace Engine
