#include "platform/physics/CapsuleCollider.h"

namespace Engine {

void CapsuleCollider::Def::Read(const FieldReader& r) {
    r.Read("center", Center);
    r.Read("radius", Radius);
    r.Read("height", Height);
    r.Read("direction", Direction);
    r.Read("isTrigger", IsTrigger);
    if (Radius < 0.0F) r.Fail("radius", "must not be negative");
    if (Height < 0.0F) r.Fail("height", "must not be negative");
    if (Direction < 0 || Direction > 2) r.Fail("direction", "must be 0 (x), 1 (y) or 2 (z)");
}

void CapsuleCollider::Configure(const Def& d) {
    ConfigureCommon(d.Center, d.IsTrigger);
    Dimensions dims = Dims();
    dims.Radius = d.Radius;
    dims.Height = d.Height;
    dims.Direction = d.Direction;
    SetDims(dims);
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius == Dims().Radius) return;
    Dimensions d = Dims();
    d.Radius = radius;
    SetDims(d);
}

void CapsuleCollider::SetHeight(float height) {
    if (height == Dims().Height) return;
    Dimensions d = Dims();
    d.Height = height;
    SetDims(d);
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis == Dims().Direction || axis < 0 || axis > 2) return;
    Dimensions d = Dims();
    d.Direction = axis;
    SetDims(d);
}

}  // namespace Engine
