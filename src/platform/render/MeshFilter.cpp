#include "platform/render/MeshFilter.h"

#include "platform/base/Errors.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderScene.h"
#include "platform/templates/ComponentRegistry.h"

namespace Engine {

void MeshFilter::Def::Read(const FieldReader& r) {
    const int sources = (r.Has("primitive") ? 1 : 0) + (r.Has("parts") ? 1 : 0) + (r.Has("mesh") ? 1 : 0);
    if (sources != 1) r.Fail("", "a MeshFilter needs exactly one of 'primitive', 'parts' or 'mesh'");
    if (r.Has("primitive")) {
        std::string name;
        r.Read("primitive", name);
        PrimitiveType type{};
        if (!ParsePrimitiveType(name, type)) r.Fail("primitive", "unknown primitive '" + name + "'");
        mesh = PrimitiveMesh(type);
    } else if (r.Has("parts")) {
        mesh = MeshLibrary::ReadParts(r, r.File() + ":" + r.ObjectPath());
    } else {
        r.Read("mesh", meshFile);
    }
}

void MeshFilter::Configure(const Def& def, TemplateContext& context) {
    if (def.meshFile.empty()) {
        _mesh = def.mesh;
        return;
    }
    auto* scene = context.Root().GetWorld().TryGetSystem<RenderScene>();
    if (scene == nullptr) throw AssetError("mesh '" + def.meshFile + "' cannot be read: there is no RenderScene");
    _mesh = scene->Meshes().Load(def.meshFile);
}

}  // namespace Engine
