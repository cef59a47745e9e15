#pragma once
// Holds the mesh an object draws: a unit primitive, a composition of primitives given in
// the template, or a mesh file from the asset folder.
//   { "type": "MeshFilter", "primitive": "Sphere" }
//   { "type": "MeshFilter", "parts": [ { "primitive": "Box", "scale": [..], "slot": 1 } ] }
//   { "type": "MeshFilter", "mesh": "Bridge" }

#include <memory>
#include <string>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace Engine {

class FieldReader;
class TemplateContext;

class MeshFilter : public Component {
public:
    struct Def {
        std::shared_ptr<const Mesh> mesh;
        std::string meshFile;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def, TemplateContext& context);

    [[nodiscard]] const std::shared_ptr<const Mesh>& SharedMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<const Mesh> _mesh;
};

}  // namespace Engine
