#include "platform/render/MeshLibrary.h"

#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/templates/FieldReader.h"

namespace Engine {
namespace {

struct Part {
    PrimitiveType type{};
    MeshBuilder::Pose pose;
    int slot = 0;
};

// The exact description of a composition: alike descriptions give the same bytes.
std::string KeyOf(const std::vector<Part>& parts) {
    std::string key;
    key.reserve(parts.size() * 48);
    const auto put = [&key](const auto& value) {
        char bytes[sizeof(value)];
        std::memcpy(bytes, &value, sizeof(value));
        key.append(bytes, sizeof(value));
    };
    for (const Part& p : parts) {
        put(static_cast<int>(p.type));
        put(p.slot);
        for (float f : {p.pose.position.x, p.pose.position.y, p.pose.position.z, p.pose.rotation.x, p.pose.rotation.y,
                        p.pose.rotation.z, p.pose.rotation.w, p.pose.scale.x, p.pose.scale.y, p.pose.scale.z}) {
            put(f);
        }
    }
    return key;
}

// Compositions alive anywhere, by description, so that every object drawing one shape
// shares one mesh (and so one instanced draw); an entry goes when its last user does.
std::unordered_map<std::string, std::weak_ptr<const Mesh>>& SharedCompositions() {
    static std::unordered_map<std::string, std::weak_ptr<const Mesh>> meshes;
    return meshes;
}

}  // namespace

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
    std::vector<Part> parts;
    for (const FieldReader& p : r.ObjectArray("parts")) {
        std::string primitive;
        p.Required("primitive", primitive);
        Part part;
        if (!ParsePrimitiveType(primitive, part.type)) p.Fail("primitive", "unknown primitive '" + primitive + "'");
        p.Read("position", part.pose.position);
        p.ReadRotation("rotation", part.pose.rotation);
        p.Read("scale", part.pose.scale);
        p.Read("slot", part.slot);
        if (part.slot < 0 || part.slot > 63) p.Fail("slot", "must be between 0 and 63");
        p.Finish();
        parts.push_back(part);
    }
    auto& shared = SharedCompositions();
    std::weak_ptr<const Mesh>& entry = shared[KeyOf(parts)];
    if (auto mesh = entry.lock()) return mesh;
    MeshBuilder b;
    for (const Part& p : parts) b.Add(p.type, p.pose, p.slot);
    auto mesh = b.Build(name);
    entry = mesh;
    return mesh;
}

}  // namespace Engine
