// Waypoints: a far destination walked one straight leg at a time.

#include <DetourCommon.h>

#include "platform/nav/NavImpl.h"

namespace Engine {
namespace {

// Closer than this, a destination is handed to the crowd as it is.
constexpr float kLegsFrom = 10.0F;
// The next leg starts this far short of a turn, before the crowd slows down for it.
constexpr float kTurnReach = 1.0F;
constexpr int kMaxPathPolys = 256;

}  // namespace

bool NavigationSystem::Impl::PlanWaypoints(int slot) {
    AgentSlot& a = agents[static_cast<std::size_t>(slot)];
    a.waypointCount = 0;
    a.waypoint = 0;
    a.waypointsShort = false;
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex);
    const dtPolyRef start = ag->corridor.getFirstPoly();
    if (start == 0 || dtVdist2D(ag->npos, &a.target.x) < kLegsFrom) return true;
    // A whole crowd sent off at once is planned over a few frames, not in one.
    if (searchesLeft <= 0) return false;
    --searchesLeft;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    query->findPath(start, a.targetRef, ag->npos, &a.target.x, &filter, polys, &count, kMaxPathPolys);
    if (count == 0) return true;
    // A partial path ends at the reachable point nearest to the target.
    Vector3 goal = a.target;
    if (polys[count - 1] != a.targetRef) query->closestPointOnPoly(polys[count - 1], &a.target.x, &goal.x, nullptr);
    float corners[(kMaxWaypoints + 1) * 3];
    unsigned char flags[kMaxWaypoints + 1];
    dtPolyRef refs[kMaxWaypoints + 1];
    int n = 0;
    query->findStraightPath(ag->npos, &goal.x, polys, count, corners, flags, refs, &n, kMaxWaypoints + 1);
    // Corner 0 is where the agent stands; one leg alone needs no waypoints.
    if (n <= 2) return true;
    for (int i = 1; i < n; ++i) {
        a.waypoints[static_cast<std::size_t>(i - 1)] = {corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]};
        a.waypointRefs[static_cast<std::size_t>(i - 1)] = refs[i] != 0 ? refs[i] : polys[count - 1];
    }
    a.waypointCount = n - 1;
    a.waypointsShort = (flags[n - 1] & DT_STRAIGHTPATH_END) == 0;
    return true;
}

void NavigationSystem::Impl::FollowWaypoints(int slot) {
    AgentSlot& a = agents[static_cast<std::size_t>(slot)];
    if (a.waypointCount == 0 || a.OnLastLeg()) return;
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex);
    const auto leg = static_cast<std::size_t>(a.waypoint);
    if (dtVdist2D(ag->npos, &a.waypoints[leg].x) > kTurnReach) return;
    if (a.waypoint + 1 < a.waypointCount) {
        ++a.waypoint;
        const auto next = static_cast<std::size_t>(a.waypoint);
        crowd->requestMoveTarget(a.crowdIndex, a.waypointRefs[next], &a.waypoints[next].x);
        return;
    }
    // The list ran out before the path did: plan the rest from here.
    a.requestPending = true;
    RequestTarget(slot);
}

}  // namespace Engine
