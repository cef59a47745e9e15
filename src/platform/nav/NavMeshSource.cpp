/*
 * Holds what an object contributes to the walkable mesh, and keeps it registered with the world's
 * navigation system from Awake to OnDestroy. With no such system it is plain data.
 */
#include "platform/nav/NavMeshSource.h"

#include "platform/nav/NavigationSystem.h"
#include "platform/scene/GameObject.h"

namespace Engine {

void NavMeshSource::Def::Read(const FieldReader& r) {
    r.Read("role", Role);
    if (Role != "Walkable" && Role != "Obstacle") r.Fail("role", "expected Walkable or Obstacle, found '" + Role + "'");
    // The size alone decides: a center given without one does not make a box.
    HasBox = r.Has("size");
    r.Read("center", Center);
    r.Read("size", Size);
    r.Read("includeChildren", IncludeChildren);
}

void NavMeshSource::Configure(const Def& d) {
    // Any text but Walkable becomes an obstacle here; Read is what reports a wrong one.
    _role = d.Role == "Walkable" ? Role::Walkable : Role::Obstacle;
    _hasBox = d.HasBox;
    _center = d.Center;
    _size = d.Size;
    _includeChildren = d.IncludeChildren;
}

void NavMeshSource::SetBox(Vector3 center, Vector3 size) {
    _hasBox = true;
    _center = center;
    _size = size;
}

void NavMeshSource::Awake() {
    _system = GetWorld().TryGetSystem<NavigationSystem>();
    if (_system != nullptr) _system->AddSource(*this);
}

void NavMeshSource::OnDestroy() {
    if (_system != nullptr) _system->RemoveSource(*this);
    _system = nullptr;
}

}  // namespace Engine
