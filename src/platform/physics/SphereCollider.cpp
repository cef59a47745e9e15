#include "platform/physics/SphereCollider.h"

namespace Engine {

void SphereCollider::Def::Read(const FieldReader& r) {
    r.Read("center", Center);
    r.Read("radius", Radius);
    r.Read("isTrigger", IsTrigger);
    if (Radius < 0.0F) r.Fail("radius", "must not be negative");
}

void SphereCollider::Configure(const Def& d) {
    ConfigureCommon(d.Center, d.IsTrigger);
    SetRadius(d.Radius);
}

void SphereCollider::SetRadius(float radius) {
    if (radius == Dims().Radius) return;
    Dimensions d = Dims();
    d.Radius = radius;
    SetDims(d);
}

}  // namespace Engine
