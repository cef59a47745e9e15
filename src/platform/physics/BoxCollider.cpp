#include "platform/physics/BoxCollider.h"

namespace Engine {

void BoxCollider::Def::Read(const FieldReader& r) {
    r.Read("center", Center);
    r.Read("size", Size);
    r.Read("isTrigger", IsTrigger);
}

void BoxCollider::Configure(const Def& d) {
    ConfigureCommon(d.Center, d.IsTrigger);
    SetSize(d.Size);
}

void BoxCollider::SetSize(Vector3 size) {
    if (size == Dims().Size) return;
    Dimensions d = Dims();
    d.Size = size;
    SetDims(d);
}

}  // namespace Engine
