#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Primitives.h"

namespace Engine {
namespace {

constexpr std::array<const char*, 9> kPrimitiveNames = {"Box",   "Sphere",     "Capsule",  "Cylinder", "Cone",
                                                        "Wedge", "KnifeBlade", "Triangle", "Star"};

Vector3 ScaleNormal(Vector3 n, Vector3 scale) {
    // Normals transform by the inverse scale; a zero scale leaves them as they are.
    const auto inv = [](float s) { return std::fabs(s) > 1e-6F ? 1.0F / s : 1.0F; };
    return Vector3{n.x * inv(scale.x), n.y * inv(scale.y), n.z * inv(scale.z)}.Normalized();
}

// The unit primitives' geometry, made once.
const Geometry& UnitGeometry(PrimitiveType type) {
    static const std::array<Geometry, kPrimitiveNames.size()> geometry = [] {
        std::array<Geometry, kPrimitiveNames.size()> out;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = MakePrimitive(static_cast<PrimitiveType>(i));
        return out;
    }();
    return geometry[static_cast<std::size_t>(type)];
}

}  // namespace

bool ParsePrimitiveType(const std::string& name, PrimitiveType& out) {
    for (std::size_t i = 0; i < kPrimitiveNames.size(); ++i) {
        if (name == kPrimitiveNames[i]) {
            out = static_cast<PrimitiveType>(i);
            return true;
        }
    }
    return false;
}

const char* PrimitiveName(PrimitiveType type) { return kPrimitiveNames[static_cast<std::size_t>(type)]; }

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
           std::vector<SubMesh> subMeshes, std::vector<MeshPart> parts)
    : _name(std::move(name)),
      _vertices(std::move(vertices)),
      _indices(std::move(indices)),
      _subMeshes(std::move(subMeshes)),
      _parts(std::move(parts)) {
    if (_vertices.empty()) return;
    _min = _max = _vertices.front().position;
    for (const Vertex& v : _vertices) {
        _min = {std::min(_min.x, v.position.x), std::min(_min.y, v.position.y), std::min(_min.z, v.position.z)};
        _max = {std::max(_max.x, v.position.x), std::max(_max.y, v.position.y), std::max(_max.z, v.position.z)};
    }
}

void MeshBuilder::Add(PrimitiveType type, const Pose& pose, int slot) {
    const Geometry& g = UnitGeometry(type);
    Emit(g.vertices, g.indices, pose, slot);
    // A flattened or mirrored primitive keeps its baked normals and winding: drawn whole.
    const Vector3 s = pose.scale;
    if (std::fabs(s.x) < 1e-6F || std::fabs(s.y) < 1e-6F || std::fabs(s.z) < 1e-6F || s.x * s.y * s.z < 0.0F) {
        _listable = false;
    }
    _parts.push_back({type, Matrix4x4::TRS(pose.position, pose.rotation, pose.scale),
                      static_cast<std::uint32_t>(std::clamp(slot, 0, kMaxSlot))});
}

void MeshBuilder::Emit(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, const Pose& pose,
                       int slot) {
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    for (const Vertex& v : vertices) {
        const Vector3 p = pose.position + pose.rotation * Vector3::Scale(v.position, pose.scale);
        _vertices.push_back({p, pose.rotation * ScaleNormal(v.normal, pose.scale)});
    }
    const auto s = static_cast<std::size_t>(std::clamp(slot, 0, kMaxSlot));
    if (_slots.size() <= s) _slots.resize(s + 1);
    // A mirroring scale turns the surface inside out; swapping two corners turns it back.
    const bool mirrored = pose.scale.x * pose.scale.y * pose.scale.z < 0.0F;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Triangle t{base + indices[i], base + indices[i + 1], base + indices[i + 2]};
        if (mirrored) std::swap(t.b, t.c);
        _slots[s].triangles.push_back(t);
    }
}

std::shared_ptr<const Mesh> MeshBuilder::Build(std::string name) const {
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    for (const Slot& slot : _slots) {
        SubMesh sm{static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(slot.triangles.size() * 3)};
        for (const Triangle& t : slot.triangles) indices.insert(indices.end(), {t.a, t.b, t.c});
        subMeshes.push_back(sm);
    }
    if (subMeshes.empty()) subMeshes.push_back({});
    const bool listed = _listable && !_parts.empty() && _parts.size() <= kMaxListedParts;
    return std::make_shared<const Mesh>(std::move(name), _vertices, std::move(indices), std::move(subMeshes),
                                        listed ? _parts : std::vector<MeshPart>{});
}

const std::shared_ptr<const Mesh>& PrimitiveMesh(PrimitiveType type, MeshDetail detail) {
    using Table = std::array<std::array<std::shared_ptr<const Mesh>, 2>, kPrimitiveNames.size()>;
    static const Table meshes = [] {
        Table out;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const auto t = static_cast<PrimitiveType>(i);
            const Geometry& g = UnitGeometry(t);
            const SubMesh all{0, static_cast<std::uint32_t>(g.indices.size())};
            out[i][0] =
                std::make_shared<const Mesh>(kPrimitiveNames[i], g.vertices, g.indices, std::vector<SubMesh>{all});
            if (!HasDetailLevels(t)) {
                out[i][1] = out[i][0];
                continue;
            }
            Geometry coarse = MakePrimitive(t, MeshDetail::Coarse);
            const SubMesh coarseAll{0, static_cast<std::uint32_t>(coarse.indices.size())};
            out[i][1] =
                std::make_shared<const Mesh>(std::string(kPrimitiveNames[i]) + " (coarse)", std::move(coarse.vertices),
                                             std::move(coarse.indices), std::vector<SubMesh>{coarseAll});
        }
        return out;
    }();
    return meshes[static_cast<std::size_t>(type)][detail == MeshDetail::Coarse ? 1 : 0];
}

}  // namespace Engine
