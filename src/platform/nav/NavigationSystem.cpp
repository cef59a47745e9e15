#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <chrono>

#include "platform/base/Log.h"
#include "platform/nav/NavImpl.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/scene/GameObject.h"

namespace Engine {

NavigationSystem::NavigationSystem(World& world) : NavigationSystem(world, Settings{}) {}

NavigationSystem::NavigationSystem(World& world, Settings settings) : _impl(std::make_unique<Impl>(world, settings)) {
    _impl->filter.setIncludeFlags(kWalkFlag);
    _impl->filter.setExcludeFlags(0);
}

NavigationSystem::~NavigationSystem() {
    for (AgentSlot& a : _impl->agents) {
        if (a.agent != nullptr) {
            a.agent->_system = nullptr;
            a.agent->_slot = -1;
        }
    }
    for (NavMeshSource* s : _impl->sources) s->_system = nullptr;
}

bool NavigationSystem::Build(const NavMeshBuildSettings& settings) {
    const auto start = std::chrono::steady_clock::now();
    CollectSourceBoxes(_impl->sources, _impl->boxes);
    BuiltMesh built;
    const bool ok = BuildNavMeshData(_impl->boxes, settings, built);
    Clear();
    if (ok) {
        std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
        std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query(dtAllocNavMeshQuery());
        if (mesh && query && dtStatusSucceed(mesh->init(built.data, built.size, DT_TILE_FREE_DATA))) {
            built.data = nullptr;  // the mesh owns it now
            if (dtStatusSucceed(query->init(mesh.get(), 4096))) {
                _impl->mesh = std::move(mesh);
                _impl->query = std::move(query);
                _impl->polygons = built.polygons;
            }
        }
        dtFree(built.data);
    }
    if (_impl->mesh) {
        _impl->RecreateCrowd(std::max(_impl->settings.InitialAgentCapacity, _impl->crowdCapacity));
    } else {
        Log::Warning("navigation: nothing walkable to build a mesh from");
    }
    _impl->buildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return static_cast<bool>(_impl->mesh);
}

void NavigationSystem::Clear() {
    for (int slot : _impl->active) _impl->agents[static_cast<std::size_t>(slot)].crowdIndex = -1;
    _impl->crowd.reset();
    _impl->placedDirty = true;
    _impl->query.reset();
    _impl->mesh.reset();
    _impl->polygons = 0;
}

bool NavigationSystem::HasMesh() const { return static_cast<bool>(_impl->mesh); }

bool NavigationSystem::SamplePosition(Vector3 point, float maxDistance, Vector3& out) const {
    dtPolyRef ref = 0;
    Vector3 nearest;
    if (!_impl->Nearest(point, {maxDistance, maxDistance, maxDistance}, ref, nearest)) return false;
    if (Vector3::Distance(nearest, point) > maxDistance) return false;
    out = nearest;
    return true;
}

bool NavigationSystem::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    Vector3 start;
    Vector3 end;
    const Vector3 ext = _impl->settings.DestinationSearchExtents;
    if (!_impl->Nearest(from, ext, startRef, start) || !_impl->Nearest(to, ext, endRef, end)) return false;
    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    _impl->query->findPath(startRef, endRef, &start.x, &end.x, &_impl->filter, polys, &count, kMaxPolys);
    if (count == 0) return false;
    // A partial path ends short of the target: aim at its nearest point on the last polygon.
    Vector3 goal = end;
    if (polys[count - 1] != endRef) _impl->query->closestPointOnPoly(polys[count - 1], &end.x, &goal.x, nullptr);
    float straight[kMaxPolys * 3];
    int n = 0;
    _impl->query->findStraightPath(&start.x, &goal.x, polys, count, straight, nullptr, nullptr, &n, kMaxPolys);
    for (int i = 0; i < n; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return n > 0;
}

NavigationSystem::Stats NavigationSystem::GetStats() const {
    int onMesh = 0;
    for (int slot : _impl->active) onMesh += _impl->agents[static_cast<std::size_t>(slot)].crowdIndex >= 0 ? 1 : 0;
    return {_impl->polygons, onMesh, _impl->buildMilliseconds};
}

const NavigationSystem::Settings& NavigationSystem::GetSettings() const { return _impl->settings; }

void NavigationSystem::AddSource(NavMeshSource& source) { _impl->sources.push_back(&source); }

void NavigationSystem::RemoveSource(NavMeshSource& source) { std::erase(_impl->sources, &source); }

bool NavigationSystem::Impl::Nearest(Vector3 point, Vector3 extents, dtPolyRef& ref, Vector3& out) const {
    if (!query) return false;
    ref = 0;
    query->findNearestPoly(&point.x, &extents.x, &filter, &ref, &out.x);
    return ref != 0;
}

}  // namespace Engine
