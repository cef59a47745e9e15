// The Recast pipeline: boxes of walkable ground and obstacles in, Detour mesh data out.

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>

#include "platform/nav/NavImpl.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

namespace Engine {
namespace {

// Recast has a separate free function for each type; the overloads let one deleter serve them all.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Flat arrays as Recast takes them: three floats a vertex, three indices a triangle, one area a
// triangle. Each box adds 8 vertices and 12 triangles, so the third box starts at vertex 16 and
// triangle 24.
struct TriangleSoup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// Corner i of a box: bit 0 picks +x, bit 1 +y, bit 2 +z.
Vector3 Corner(const SourceBox& b, int i) {
    // Corner 5 is binary 101, which gives +x, -y, +z.
    const Vector3 local{(i & 1) != 0 ? b.half.x : -b.half.x, (i & 2) != 0 ? b.half.y : -b.half.y,
                        (i & 4) != 0 ? b.half.z : -b.half.z};
    return b.center + b.rotation * local;
}

// Adds the 12 triangles of a box, each wound so that Recast's normal points out of it.
void AddBox(const SourceBox& b, TriangleSoup& soup) {
    // Each face lists its corners in order around the rim, so f[0] and f[2] lie on a diagonal,
    // along which the face is split in two. {2, 3, 7, 6} all have bit 1 set: the +y face.
    static constexpr std::array<std::array<int, 4>, 6> kFaces{
        {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}}};
    // Must be read before the corners are added, since the indices of this box count from here.
    const int base = static_cast<int>(soup.verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
        const Vector3 c = Corner(b, i);
        soup.verts.insert(soup.verts.end(), {c.x, c.y, c.z});
    }
    for (const auto& f : kFaces) {
        // The middle of the diagonal is the middle of the face, so the vector to it from the box
        // centre points outward.
        const Vector3 faceCentre = (Corner(b, f[0]) + Corner(b, f[2])) * 0.5F;
        const Vector3 out = faceCentre - b.center;
        for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
            const Vector3 v0 = Corner(b, tri[0]);
            const Vector3 e0 = Corner(b, tri[1]) - v0;
            const Vector3 e1 = Corner(b, tri[2]) - v0;
            // Recast's normal is e0 x e1 in a right-handed sense.
            const Vector3 n{e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
            // Swapping the last two corners turns the normal round. On the top of an unrotated
            // unit cube, corners 2, 3, 7 give a normal of (0, -1, 0) against an outward (0, 0.5,
            // 0); the dot product is -0.5, so the triangle is stored as 2, 7, 3. Left facing down,
            // the top would fail the slope test and not be walkable.
            const bool flip = Vector3::Dot(n, out) < 0.0F;
            soup.tris.insert(soup.tris.end(),
                             {base + tri[0], base + (flip ? tri[2] : tri[1]), base + (flip ? tri[1] : tri[2])});
        }
    }
}

rcConfig MakeConfig(const NavMeshBuildSettings& s, const float* bmin, const float* bmax) {
    rcConfig cfg{};
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.AgentMaxSlope;
    // Metres become whole voxels, rounded against the agent: height and radius up, climb down.
    // With 0.1 m voxels a height of 1.85 gives 19, a climb of 0.45 gives 4 and a radius of 0.25
    // gives 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
    // Also counted in cells: 12 m with cells of 0.5 m is 24.
    cfg.maxEdgeLen = static_cast<int>(s.EdgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = 1.3F;
    // The setting is a side length and Recast wants an area: 8 cells a side is 64 cells.
    cfg.minRegionArea = static_cast<int>(s.RegionMinSize * s.RegionMinSize);
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0F;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // The grid is derived from the bounds and the cell size, so these must be set by now.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

bool Rasterize(rcContext& ctx, const rcConfig& cfg, const TriangleSoup& soup, rcHeightfield& solid) {
    if (!rcCreateHeightfield(&ctx, solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
    const int nv = static_cast<int>(soup.verts.size() / 3);
    const int nt = static_cast<int>(soup.tris.size() / 3);
    // Obstacle triangles go in as well, with a null area: they fill space and take headroom
    // without being ground.
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nv, soup.tris.data(), soup.areas.data(), nt, solid,
                              cfg.walkableClimb)) {
        return false;
    }
    // This filter can make spans walkable again, so it has to run before the two that take away
    // ledges and places with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, solid);
    return true;
}

// The floor inside a closed obstacle would otherwise be a walkable island of its own: cut
// the obstacle's whole footprint out, from its bottom to its top.
void MarkObstacle(rcContext& ctx, const SourceBox& b, rcCompactHeightfield& chf) {
    std::array<Vector3, 8> c;
    float lo = FLT_MAX;
    float hi = -FLT_MAX;
    for (int i = 0; i < 8; ++i) {
        c[static_cast<std::size_t>(i)] = Corner(b, i);
        lo = std::min(lo, c[static_cast<std::size_t>(i)].y);
        hi = std::max(hi, c[static_cast<std::size_t>(i)].y);
    }
    // Convex hull of the corners seen from above (monotone chain).
    std::sort(c.begin(), c.end(), [](Vector3 a, Vector3 d) { return a.x != d.x ? a.x < d.x : a.z < d.z; });
    // Works on x and z only, and is positive when the path o, a, d turns one fixed way. Dropping
    // points at 0 too removes repeated corners, which an upright box always has: its 8 corners
    // fall on 4 points.
    auto cross = [](Vector3 o, Vector3 a, Vector3 d) { return (a.x - o.x) * (d.z - o.z) - (a.z - o.z) * (d.x - o.x); };
    // The first pass leaves at most 8 points and the second adds at most 7, so 16 are enough.
    std::array<Vector3, 16> hull;
    std::size_t k = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], c[i]) <= 0.0F) --k;
        hull[k++] = c[i];
    }
    // Comes back from the second-last corner to close the other side. The limit t keeps this pass
    // from removing points of the first one.
    for (std::size_t i = c.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], c[i]) <= 0.0F) --k;
        hull[k++] = c[i];
    }
    // The last point repeats the first and is left out. A box that is flat seen from above leaves
    // fewer than 3 points and has no area to cut.
    const std::size_t n = k - 1;
    if (n < 3) return;
    std::array<float, 48> verts{};
    for (std::size_t i = 0; i < n; ++i) {
        verts[i * 3] = hull[i].x;
        verts[i * 3 + 1] = lo;
        verts[i * 3 + 2] = hull[i].z;
    }
    // A little below its bottom, for ground that is not quite level under it.
    rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(n), lo - 0.2F, hi, RC_NULL_AREA, chf);
}

// Each stage works on the result of the one before, and the first failure ends the build. The
// intermediate fields are freed on return, while pmesh and dmesh belong to the caller.
bool BuildPolygons(rcContext& ctx, const rcConfig& cfg, rcHeightfield& solid, const std::vector<SourceBox>& boxes,
                   rcPolyMesh& pmesh, rcPolyMeshDetail& dmesh) {
    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid, *chf)) return false;
    // Must come before the erosion, so that the agent's radius is kept clear around obstacles as
    // well as along outer edges.
    for (const SourceBox& b : boxes) {
        if (!b.walkable) MarkObstacle(ctx, b, *chf);
    }
    // Pulls the walkable area back by the radius in cells, which is why a path along the mesh edge
    // is right for an agent's centre.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // The regions are grown from this distance field, so it is built first.
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
    if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, pmesh)) return false;
    // Samples heights from the compact heightfield again, so that has to live until here.
    return rcBuildPolyMeshDetail(&ctx, pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, dmesh);
}

bool MakeDetourData(const NavMeshBuildSettings& s, const rcConfig& cfg, rcPolyMesh& pmesh,
                    const rcPolyMeshDetail& dmesh, BuiltMesh& out) {
    // Recast leaves the flags at 0, which the query filter rejects: mark walkable polygons.
    for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    // Fields not set below stay zero, so the mesh has no off-mesh connections.
    dtNavMeshCreateParams p{};
    p.verts = pmesh.verts;
    p.vertCount = pmesh.nverts;
    p.polys = pmesh.polys;
    p.polyAreas = pmesh.areas;
    p.polyFlags = pmesh.flags;
    p.polyCount = pmesh.npolys;
    p.nvp = pmesh.nvp;
    p.detailMeshes = dmesh.meshes;
    p.detailVerts = dmesh.verts;
    p.detailVertsCount = dmesh.nverts;
    p.detailTris = dmesh.tris;
    p.detailTriCount = dmesh.ntris;
    // Detour takes these in world units, unlike the voxel counts in cfg, so they come from the
    // settings.
    p.walkableHeight = s.AgentHeight;
    p.walkableRadius = s.AgentRadius;
    p.walkableClimb = s.AgentMaxClimb;
    rcVcopy(p.bmin, pmesh.bmin);
    rcVcopy(p.bmax, pmesh.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    // Filled in before the data is created, so it says nothing about success; the return value
    // does.
    out.polygons = pmesh.npolys;
    return dtCreateNavMeshData(&p, &out.data, &out.size);
}

}  // namespace

bool BuildNavMeshData(const std::vector<SourceBox>& boxes, const NavMeshBuildSettings& settings, BuiltMesh& out) {
    TriangleSoup soup;
    for (const SourceBox& b : boxes) {
        // Index of this box's first triangle, taken before AddBox appends. For the second box it
        // is 12, and its indices start at 36 in tris.
        const std::size_t first = soup.tris.size() / 3;
        AddBox(b, soup);
        // Only the new entries get the null area; those of earlier boxes keep their marks.
        soup.areas.resize(soup.tris.size() / 3, RC_NULL_AREA);
        if (!b.walkable) continue;
        rcContext none(false);
        // Marks just the triangles that face up within the slope limit, so sides and undersides
        // stay null. The 12 must match what AddBox adds. All vertices are passed because the
        // indices count from the start of the soup.
        rcMarkWalkableTriangles(&none, settings.AgentMaxSlope, soup.verts.data(),
                                static_cast<int>(soup.verts.size() / 3), soup.tris.data() + first * 3, 12,
                                soup.areas.data() + first);
    }
    // rcCalcBounds reads the first vertex without asking, so there has to be one.
    if (soup.tris.empty()) return false;
    float bmin[3];
    float bmax[3];
    rcCalcBounds(soup.verts.data(), static_cast<int>(soup.verts.size() / 3), bmin, bmax);
    const rcConfig cfg = MakeConfig(settings, bmin, bmax);

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !Rasterize(ctx, cfg, soup, *solid)) return false;
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!pmesh || !dmesh || !BuildPolygons(ctx, cfg, *solid, boxes, *pmesh, *dmesh)) return false;
    // Obstacles and erosion can use up all the ground; stop before Detour is handed an empty mesh.
    if (pmesh->npolys == 0) return false;
    return MakeDetourData(settings, cfg, *pmesh, *dmesh, out);
}

namespace {

void AddCollider(const Collider& c, bool walkable, std::vector<SourceBox>& out) {
    if (c.IsTrigger() || !c.IsActiveAndEnabled()) return;
    const Transform& t = c.transform();
    // A mirrored object has a negative scale; the absolute value keeps the half extents positive.
    const Vector3 s{std::fabs(t.LossyScale().x), std::fabs(t.LossyScale().y), std::fabs(t.LossyScale().z)};
    Vector3 half;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        half = Vector3::Scale(s, box->Size()) * 0.5F;
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere is taken as the cube around it, sized by the largest scale: radius 0.5 at scale
        // (1, 2, 1) gives a half extent of 1 on each axis.
        const float r = sphere->Radius() * std::max({s.x, s.y, s.z});
        half = {r, r, r};
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const float r = capsule->Radius() * std::max({s.x, s.y, s.z});
        half = {r, r, r};
        // Height counts the round ends, so it is taken as at least two radii. Radius 0.5 and
        // height 2 along y at scale (1, 3, 1) give half extents of (1.5, 3, 1.5).
        const float along = 0.5F * std::max(capsule->Height(), 2.0F * capsule->Radius());
        if (capsule->Direction() == 0) half.x = along * s.x;
        if (capsule->Direction() == 1) half.y = along * s.y;
        if (capsule->Direction() == 2) half.z = along * s.z;
    } else {
        // Other collider shapes add nothing to the mesh.
        return;
    }
    out.push_back({c.WorldCenter(), t.Rotation(), half, walkable});
}

}  // namespace

void CollectSourceBoxes(const std::vector<NavMeshSource*>& sources, std::vector<SourceBox>& out) {
    // The result replaces the old content, so the caller can pass the same list again.
    out.clear();
    std::vector<Collider*> colliders;
    for (const NavMeshSource* src : sources) {
        if (!src->IsActiveAndEnabled()) continue;
        const bool walkable = src->SourceRole() == NavMeshSource::Role::Walkable;
        const Transform& t = src->transform();
        // A box set on the source itself takes the place of the object's colliders.
        if (src->HasBox()) {
            // The sign is kept for the box centre, so the offset is mirrored with the object: x 1
            // at scale -2 lands at -2 before rotation. Only the half extents use absolute values.
            const Vector3 s = t.LossyScale();
            const Vector3 half =
                Vector3::Scale(Vector3{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}, src->BoxSize()) * 0.5F;
            out.push_back(
                {t.Position() + t.Rotation() * Vector3::Scale(s, src->BoxCenter()), t.Rotation(), half, walkable});
            continue;
        }
        // One list serves all sources; without this, colliders of the previous source would be
        // added again under this one's role.
        colliders.clear();
        if (src->IncludeChildren()) {
            src->gameObject().GetComponentsInChildren<Collider>(colliders);
        } else {
            for (const auto& comp : src->gameObject().Components()) {
                if (auto* c = dynamic_cast<Collider*>(comp.get())) colliders.push_back(c);
            }
        }
        for (const Collider* c : colliders) AddCollider(*c, walkable, out);
    }
}

}  // namespace Engine
