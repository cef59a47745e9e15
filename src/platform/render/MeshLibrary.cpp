#include "platform/render/MeshLibrary.h"

#include <filesystem>

#include "platform/base/Errors.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

std::shared_ptr<const Mesh> MeshLibrary::Load(const std::string& name) {
    if (auto it = _loaded.find(name); it != _loaded.end()) return it->second;
    const std::string file = _folder + "/" + name + ".json";
    if (!std::filesystem::is_regular_file(file)) throw AssetError("mesh file not found: " + file);
    const JsonDocument doc = ParseJsonFile(file);
    const FieldReader r = doc.Reader(file);
    auto mesh = ReadParts(r, name);
    r.Finish();
    _loaded.emplace(name, mesh);
    return mesh;
}

std::shared_ptr<const Mesh> MeshLibrary::ReadParts(const FieldReader& r, const std::string& name) {
    if (!r.Has("parts")) r.Fail("parts", "is required");
    MeshBuilder b;
    for (const FieldReader& p : r.ObjectArray("parts")) {
        std::string primitive;
        p.Required("primitive", primitive);
        PrimitiveType type{};
        if (!ParsePrimitiveType(primitive, type)) p.Fail("primitive", "unknown primitive '" + primitive + "'");
        MeshBuilder::Pose pose;
        p.Read("position", pose.position);
        p.ReadRotation("rotation", pose.rotation);
        p.Read("scale", pose.scale);
        int slot = 0;
        p.Read("slot", slot);
        if (slot < 0 || slot > 63) p.Fail("slot", "must be between 0 and 63");
        p.Finish();
        b.Add(type, pose, slot);
    }
    return b.Build(name);
}

}  // namespace Engine
