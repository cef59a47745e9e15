#pragma once
// The unit primitives, in the sizes the scene files assume: a box of side 1, a sphere of
// diameter 1, a capsule and a cylinder 2 tall and 1 across (along y), a cone 1 tall with a
// base 1 across, a wedge (a unit box cut from its top back edge down to its bottom front
// edge), a knife blade 1 long (along z, tip forward), 1 wide and 1 thick before scaling,
// and two flat tiles 1 tall (along y) and 1 across: a triangle pointing along +z and a
// five-pointed star with a point along +z.

#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace Engine {

struct Geometry {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

Geometry MakePrimitive(PrimitiveType type, MeshDetail detail = MeshDetail::Full);
// Whether the primitive is round, so that its coarse detail has fewer triangles.
bool HasDetailLevels(PrimitiveType type);
// The outline seen from above of the primitives that are tiles (the box's square, the
// cylinder's circle, the triangle and the star) as (x, z) points in order around it, within
// -0.5..0.5, so that a flat picture of the same shape can be drawn; empty for the others.
std::vector<Vector2> PrimitiveOutline(PrimitiveType type);

}  // namespace Engine
