#pragma once
// Internal to the navigation module: the Detour mesh, query and crowd, and the agents'
// bookkeeping. Only the module's own sources include this header.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/nav/NavigationSystem.h"
#include "platform/scene/World.h"

namespace Engine {

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// A long walk is handed to the crowd one straight leg at a time: Detour walks an agent's whole
// corridor every frame to find its next corners, so corridors are kept to the next turn.
constexpr int kMaxWaypoints = 8;

struct AgentSlot {
    NavMeshAgent* agent = nullptr;  // null while the slot is free
    int crowdIndex = -1;            // -1 while not on the mesh
    int activeIndex = -1;           // place in the active list, -1 while disabled
    bool requestPending = false;    // a destination waits to be handed to the crowd
    bool arrived = false;           // within the stopping distance: the crowd holds it still
    std::uint32_t writtenVersion = 0;
    Vector3 writtenPosition;  // where the agent last put its object
    dtPolyRef targetRef = 0;
    Vector3 target;  // the destination as placed on the mesh
    // The turns of the path to a far destination; the crowd walks to waypoints[waypoint].
    std::array<Vector3, kMaxWaypoints> waypoints;
    std::array<dtPolyRef, kMaxWaypoints> waypointRefs{};
    int waypointCount = 0;  // 0: the crowd walks to the target directly
    int waypoint = 0;
    bool waypointsShort = false;  // the path turns more often than the list holds
    [[nodiscard]] bool OnLastLeg() const {
        return waypointCount == 0 || (waypoint == waypointCount - 1 && !waypointsShort);
    }
};

// One oriented box of a navigation source, in world space.
struct SourceBox {
    Vector3 center;
    Quaternion rotation;
    Vector3 half;
    bool walkable = false;
};

struct BuiltMesh {
    unsigned char* data = nullptr;  // owned by the caller (dtFree) until a dtNavMesh takes it
    int size = 0;
    int polygons = 0;
};

// Runs Recast over the boxes; false when nothing walkable came out.
bool BuildNavMeshData(const std::vector<SourceBox>& boxes, const NavMeshBuildSettings& settings, BuiltMesh& out);
// The boxes that the active sources stand for.
void CollectSourceBoxes(const std::vector<NavMeshSource*>& sources, std::vector<SourceBox>& out);

struct NavigationSystem::Impl {
    Impl(World& w, Settings s) : world(w), settings(s) {}

    // Agents (NavAgents.cpp).
    void RecreateCrowd(int capacity);
    [[nodiscard]] dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) const;
    bool Place(int slot, Vector3 position);
    void Unplace(int slot);
    bool RequestTarget(int slot);
    // Waypoints (NavWaypoints.cpp). False when this update's share of path searches is
    // used up: the request waits for the next update.
    bool PlanWaypoints(int slot);
    void FollowWaypoints(int slot);
    void Steer(int slot, float dt);
    void WriteBack(int slot, float dt);
    void SeparateOverlaps();
    [[nodiscard]] const dtCrowdAgent* CrowdAgent(int slot) const;
    bool Nearest(Vector3 point, Vector3 extents, dtPolyRef& ref, Vector3& out) const;

    World& world;
    Settings settings;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query;
    std::unique_ptr<dtCrowd, NavMeshDeleter> crowd;
    int crowdCapacity = 0;
    dtQueryFilter filter;
    std::vector<AgentSlot> agents;
    std::vector<int> freeAgents;
    std::vector<int> active;
    std::vector<NavMeshSource*> sources;
    std::vector<SourceBox> boxes;
    struct Placed {
        dtCrowdAgent* agent;
        float x;
        Vector3 push;
    };
    std::vector<Placed> placed;  // the agents on the mesh, kept sorted by x between frames
    bool placedDirty = true;
    int searchesLeft = 0;  // path searches this update may still make
    int polygons = 0;
    double buildMilliseconds = 0.0;
};

constexpr unsigned short kWalkFlag = 0x01;

}  // namespace Engine
