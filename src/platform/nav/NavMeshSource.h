#pragma once
// Marks an object as part of what the walkable mesh is built from: walkable ground (its
// upward faces become walkable where they are flat enough) or a static obstacle (the space
// it takes is cut out, with the agent's radius around it). The shape is the box given by
// Center and Size in the object's local space, or, without a size, the solid colliders on
// the object (and below it, with IncludeChildren). Read when the mesh is built; moving the
// object afterwards changes nothing until the next build.

#include <string>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

class NavigationSystem;

class NavMeshSource : public Component {
public:
    enum class Role { Walkable, Obstacle };

    struct Def {
        std::string Role = "Obstacle";  // "Walkable" or "Obstacle"
        bool HasBox = false;
        Vector3 Center;
        Vector3 Size{1.0F, 1.0F, 1.0F};
        bool IncludeChildren = true;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& d);

    [[nodiscard]] Role SourceRole() const { return _role; }
    void SetRole(Role role) { _role = role; }
    // An explicit box replaces the colliders as the shape.
    void SetBox(Vector3 center, Vector3 size);
    [[nodiscard]] bool HasBox() const { return _hasBox; }
    [[nodiscard]] Vector3 BoxCenter() const { return _center; }
    [[nodiscard]] Vector3 BoxSize() const { return _size; }
    [[nodiscard]] bool IncludeChildren() const { return _includeChildren; }
    void SetIncludeChildren(bool include) { _includeChildren = include; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;

    Role _role = Role::Obstacle;
    bool _hasBox = false;
    Vector3 _center;
    Vector3 _size{1.0F, 1.0F, 1.0F};
    bool _includeChildren = true;
    NavigationSystem* _system = nullptr;
};

}  // namespace Engine
