#pragma once
// Triangle meshes: vertices with normals, and index ranges (submeshes) that each take one
// material slot of a renderer. Triangles wind so that cross(b - a, c - a) points out of
// the surface, which is clockwise as seen from the front on screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/render/Matrix4x4.h"

namespace Engine {

struct Vertex {
    Vector3 position;
    Vector3 normal;
};

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Wedge, KnifeBlade, Triangle, Star };
// How finely round primitives are cut: coarse has half the slices (and stacks), for parts
// that are small on screen.
enum class MeshDetail { Full, Coarse };

// The primitive named in data files ("Box", "Sphere", ...); false when unknown.
bool ParsePrimitiveType(const std::string& name, PrimitiveType& out);
const char* PrimitiveName(PrimitiveType type);

// One unit primitive of a composition, placed by its pose, drawn with material `slot`.
struct MeshPart {
    PrimitiveType type{};
    Matrix4x4 pose;
    std::uint32_t slot = 0;
};

class Mesh {
public:
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
         std::vector<SubMesh> subMeshes, std::vector<MeshPart> parts = {});

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] const std::vector<Vertex>& Vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<std::uint32_t>& Indices() const { return _indices; }
    [[nodiscard]] const std::vector<SubMesh>& SubMeshes() const { return _subMeshes; }
    [[nodiscard]] std::size_t SubMeshCount() const { return _subMeshes.size(); }
    [[nodiscard]] std::size_t TriangleCount() const { return _indices.size() / 3; }
    [[nodiscard]] Vector3 BoundsMin() const { return _min; }
    [[nodiscard]] Vector3 BoundsMax() const { return _max; }
    // A small composition lists its primitives, so that drawing can instance each one with
    // every alike primitive in the frame; empty for a mesh drawn whole.
    [[nodiscard]] const std::vector<MeshPart>& Parts() const { return _parts; }

    // Where a renderer keeps this mesh's buffers: the renderer's serial and its slot.
    mutable std::uint32_t GpuOwner = 0;
    mutable std::uint32_t GpuSlot = 0;

private:
    std::string _name;
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<SubMesh> _subMeshes;
    std::vector<MeshPart> _parts;
    Vector3 _min;
    Vector3 _max;
};

// Builds one mesh from primitives placed by a local pose; each part goes to a material slot.
class MeshBuilder {
public:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
    };

    static constexpr int kMaxSlot = 255;
    // Compositions of up to this many primitives list them (Mesh::Parts).
    static constexpr std::size_t kMaxListedParts = 1024;
    // Adds a primitive at a pose; the slot is clamped to 0..kMaxSlot.
    void Add(PrimitiveType type, const Pose& pose, int slot);
    void Add(PrimitiveType type) { Add(type, Pose{}, 0); }
    [[nodiscard]] std::shared_ptr<const Mesh> Build(std::string name) const;

private:
    struct Triangle {
        std::uint32_t a, b, c;
    };
    struct Slot {
        std::vector<Triangle> triangles;
    };
    void Emit(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, const Pose& pose,
              int slot);

    std::vector<Vertex> _vertices;
    std::vector<Slot> _slots;
    std::vector<MeshPart> _parts;
    bool _listable = true;
};

// Shared, immutable meshes of the unit primitives, made once; primitives with no round
// faces give the same mesh at either detail.
const std::shared_ptr<const Mesh>& PrimitiveMesh(PrimitiveType type, MeshDetail detail = MeshDetail::Full);

}  // namespace Engine
