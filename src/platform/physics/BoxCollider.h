#pragma once
// A box collider: size in local units, centred on Center.

#include "platform/physics/Collider.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    struct Def {
        Vector3 Center;
        Vector3 Size{1.0F, 1.0F, 1.0F};
        bool IsTrigger = false;
        void Read(const FieldReader& r);
    };

    BoxCollider() : Collider(ShapeKind::Box) {}
    void Configure(const Def& d);

    [[nodiscard]] Vector3 Size() const { return Dims().Size; }
    void SetSize(Vector3 size);
};

}  // namespace Engine
