#pragma once
// Meshes read from the asset folder (`meshes/<name>.json`, a composition of primitives:
// { "parts": [ { "primitive": "Box", "position": [..], "rotation": [..], "scale": [..],
// "slot": 0 } ] }), each read once and shared by every object that names it.

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/Mesh.h"

namespace Engine {

class FieldReader;

class MeshLibrary {
public:
    explicit MeshLibrary(std::string folder) : _folder(std::move(folder)) {}

    // The mesh of that name; throws AssetError naming the file when it is missing or bad.
    std::shared_ptr<const Mesh> Load(const std::string& name);
    [[nodiscard]] const std::string& Folder() const { return _folder; }

    // Reads a composition's "parts" array from a record.
    static std::shared_ptr<const Mesh> ReadParts(const FieldReader& r, const std::string& name);

private:
    std::string _folder;
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> _loaded;
};

}  // namespace Engine
