// The crowd and its agents: placing, steering toward destinations and moving objects.

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>

#include "platform/nav/NavImpl.h"
#include "platform/scene/GameObject.h"

namespace Engine {
namespace {

// Targets that move by less than this keep their path and only slide its end.
constexpr float kAdjustDistance = 1.0F;
// Path searches for far destinations per update; more wait for the next one.
constexpr int kSearchesPerUpdate = 32;

void SetAvoidanceLevels(dtCrowd& crowd) {
    // The four levels Detour's own sample uses: more sample rings and depth cost more.
    struct Level {
        unsigned char divs, rings, depth;
    };
    constexpr Level kLevels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    p.velBias = 0.5F;
    for (int i = 0; i < 4; ++i) {
        p.adaptiveDivs = kLevels[i].divs;
        p.adaptiveRings = kLevels[i].rings;
        p.adaptiveDepth = kLevels[i].depth;
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

// Avoidance weighs walls ahead by their time to impact, so an agent whose destination lies
// against a wall would crawl the last metres. For its last half second of walking it goes
// straight; the overlap pass still keeps it out of other bodies.
void FinalApproach(dtCrowdAgent& ag, const NavMeshAgent& agent, bool lastLeg) {
    if (agent.Avoidance() == AvoidanceQuality::None) return;
    bool nearEnd = false;
    if (lastLeg && ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0) {
        const float* end = &ag.cornerVerts[(ag.ncorners - 1) * 3];
        const float reach = std::max(0.5F, 0.5F * agent.Speed());
        nearEnd = dtVdist2DSqr(ag.npos, end) < reach * reach;
    }
    if (nearEnd) {
        ag.params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    } else {
        ag.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
}

}  // namespace

void NavigationSystem::Impl::RecreateCrowd(int capacity) {
    std::unique_ptr<dtCrowd, NavMeshDeleter> fresh(dtAllocCrowd());
    if (!fresh || !fresh->init(capacity, settings.MaxAgentRadius, mesh.get())) return;
    SetAvoidanceLevels(*fresh);
    // Agents keep where they stand and where they were going.
    for (int slot : active) {
        AgentSlot& a = agents[static_cast<std::size_t>(slot)];
        a.crowdIndex = -1;
        a.requestPending = a.agent->HasDestination();
    }
    crowd = std::move(fresh);
    crowdCapacity = capacity;
    placedDirty = true;
    for (int slot : active) Place(slot, agents[static_cast<std::size_t>(slot)].agent->transform().Position());
}

dtCrowdAgentParams NavigationSystem::Impl::ParamsOf(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = a.Radius();
    p.height = a.Height();
    p.maxAcceleration = a.Acceleration();
    p.maxSpeed = a.Speed();
    p.collisionQueryRange = a.Radius() * 8.0F;
    p.pathOptimizationRange = a.Radius() * 30.0F;
    p.separationWeight = 2.0F;
    // Visibility optimisation casts a ray along every agent's path each frame; the funnel
    // over the corridor already gives straight paths on a mesh of large polygons.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (a.Avoidance() != AvoidanceQuality::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.Avoidance()) - 1);
    }
    return p;
}

const dtCrowdAgent* NavigationSystem::Impl::CrowdAgent(int slot) const {
    const AgentSlot& a = agents[static_cast<std::size_t>(slot)];
    return crowd && a.crowdIndex >= 0 ? crowd->getAgent(a.crowdIndex) : nullptr;
}

bool NavigationSystem::Impl::Place(int slot, Vector3 position) {
    AgentSlot& a = agents[static_cast<std::size_t>(slot)];
    if (!crowd) return false;
    Unplace(slot);
    const dtCrowdAgentParams params = ParamsOf(*a.agent);
    int index = crowd->addAgent(&position.x, &params);
    if (index < 0) {
        RecreateCrowd(crowdCapacity * 2);  // places this agent too, as it is active
        return a.crowdIndex >= 0;
    }
    if (crowd->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd->removeAgent(index);
        return false;
    }
    a.crowdIndex = index;
    placedDirty = true;
    a.arrived = false;
    a.requestPending = a.agent->HasDestination();
    a.writtenVersion = a.agent->transform().Version();
    a.writtenPosition = a.agent->transform().Position();
    return true;
}

void NavigationSystem::Impl::Unplace(int slot) {
    AgentSlot& a = agents[static_cast<std::size_t>(slot)];
    if (crowd && a.crowdIndex >= 0) crowd->removeAgent(a.crowdIndex);
    a.crowdIndex = -1;
    placedDirty = true;
}

bool NavigationSystem::Impl::RequestTarget(int slot) {
    AgentSlot& a = agents[static_cast<std::size_t>(slot)];
    a.requestPending = false;
    const NavMeshAgent& agent = *a.agent;
    dtPolyRef ref = 0;
    Vector3 target;
    if (!Nearest(agent.Destination(), settings.DestinationSearchExtents, ref, target) &&
        !Nearest(agent.Destination(), settings.DestinationSearchExtents * 8.0F, ref, target)) {
        crowd->resetMoveTarget(a.crowdIndex);
        return false;
    }
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex);
    const bool small = !a.arrived && Vector3::Distance(target, a.target) < kAdjustDistance;
    // Still legs away from a target that moved a little: only the last leg changes.
    if (small && !a.OnLastLeg() && !a.waypointsShort) {
        a.target = target;
        a.targetRef = ref;
        a.waypoints[static_cast<std::size_t>(a.waypointCount - 1)] = target;
        a.waypointRefs[static_cast<std::size_t>(a.waypointCount - 1)] = ref;
        return true;
    }
    // A small move of a target already being walked to slides the path's end instead of
    // searching again (a chase sets a new destination every frame).
    if (small && a.OnLastLeg() && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag->corridor.moveTargetPosition(&target.x, query.get(), &filter)) {
        const float* end = ag->corridor.getTarget();
        if (Vector3::Distance(Vector3{end[0], end[1], end[2]}, target) < 0.05F) {
            dtVcopy(ag->targetPos, end);
            ag->targetRef = ag->corridor.getLastPoly();
            a.target = target;
            a.targetRef = ag->targetRef;
            return true;
        }
    }
    a.target = target;
    a.targetRef = ref;
    a.arrived = false;
    if (!PlanWaypoints(slot)) {
        a.requestPending = true;
        return false;
    }
    if (a.waypointCount > 0) {
        return crowd->requestMoveTarget(a.crowdIndex, a.waypointRefs[0], &a.waypoints[0].x);
    }
    return crowd->requestMoveTarget(a.crowdIndex, ref, &target.x);
}

void NavigationSystem::Impl::Steer(int slot, float /*dt*/) {
    AgentSlot& a = agents[static_cast<std::size_t>(slot)];
    NavMeshAgent& agent = *a.agent;
    const Transform& t = agent.transform();
    if (a.crowdIndex < 0) {
        // Not on the mesh yet (or its object stood off it): try where the object is now.
        if (t.Version() == a.writtenVersion || !Place(slot, t.Position())) {
            a.writtenVersion = t.Version();
            return;
        }
    } else if (t.Version() != a.writtenVersion) {
        // Only a move by hand re-places the agent; turning the object keeps its speed.
        if (Vector3::Distance(t.Position(), a.writtenPosition) > 1e-4F) {
            Place(slot, t.Position());  // moved by hand: start from there
            if (a.crowdIndex < 0) return;
        } else {
            a.writtenVersion = t.Version();
        }
    }
    if (a.requestPending) RequestTarget(slot);
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex);
    FollowWaypoints(slot);
    FinalApproach(*ag, agent, a.OnLastLeg());
    if (!agent.HasDestination() || a.arrived || agent.StoppingDistance() <= 0.0F) return;
    if (Vector3::Distance(Vector3{ag->npos[0], ag->npos[1], ag->npos[2]}, a.target) <= agent.StoppingDistance()) {
        crowd->resetMoveTarget(a.crowdIndex);
        a.arrived = true;
    }
}

void NavigationSystem::Impl::WriteBack(int slot, float dt) {
    AgentSlot& a = agents[static_cast<std::size_t>(slot)];
    if (a.crowdIndex < 0) return;
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex);
    NavMeshAgent& agent = *a.agent;
    Transform& t = agent.transform();
    t.SetPosition({ag->npos[0], ag->npos[1], ag->npos[2]});
    const Vector3 flat{ag->vel[0], 0.0F, ag->vel[2]};
    if (agent.UpdateRotation() && flat.SqrMagnitude() > 0.01F) {
        const Quaternion current = t.Rotation();
        const Quaternion target = Quaternion::LookRotation(flat);
        const float angle = Quaternion::Angle(current, target);
        const float step = agent.AngularSpeed() * dt;
        t.SetRotation(angle <= step ? target : Quaternion::Slerp(current, target, step / angle));
    }
    a.writtenVersion = t.Version();
    a.writtenPosition = t.Position();
}

// Detour's own collision pass averages the pushes of up to six neighbours, so bodies in a
// dense crowd walking through one another's paths can end up inside each other. This pass
// pushes every overlapping pair apart in full, along the mesh.
void NavigationSystem::Impl::SeparateOverlaps() {
    constexpr int kIterations = 2;
    if (placedDirty) {
        placed.clear();
        for (int slot : active) {
            const AgentSlot& a = agents[static_cast<std::size_t>(slot)];
            if (a.crowdIndex >= 0) placed.push_back({crowd->getEditableAgent(a.crowdIndex), 0.0F, {}});
        }
        placedDirty = false;
    }
    float widest = 0.0F;
    for (const Placed& p : placed) widest = std::max(widest, p.agent->params.radius);
    const float reach = 2.0F * widest;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        // Agents move little between passes and frames: the insertion sort is nearly linear.
        for (Placed& p : placed) p.x = p.agent->npos[0];
        for (std::size_t i = 1; i < placed.size(); ++i) {
            const Placed p = placed[i];
            std::size_t j = i;
            for (; j > 0 && placed[j - 1].x > p.x; --j) placed[j] = placed[j - 1];
            placed[j] = p;
        }
        bool any = false;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const dtCrowdAgent* a = placed[i].agent;
            for (std::size_t j = i + 1; j < placed.size() && placed[j].x - placed[i].x < reach; ++j) {
                const dtCrowdAgent* b = placed[j].agent;
                const float dx = a->npos[0] - b->npos[0];
                const float dz = a->npos[2] - b->npos[2];
                const float apart = a->params.radius + b->params.radius;
                const float d2 = dx * dx + dz * dz;
                if (d2 >= apart * apart) continue;
                const float d = std::sqrt(d2);
                // Two at one spot part along x.
                const Vector3 dir = d > 1e-4F ? Vector3{dx / d, 0.0F, dz / d} : Vector3{1.0F, 0.0F, 0.0F};
                const Vector3 half = dir * ((apart - d) * 0.5F);
                placed[i].push += half;
                placed[j].push -= half;
                any = true;
            }
        }
        if (!any) return;
        for (Placed& p : placed) {
            if (p.push.SqrMagnitude() == 0.0F) continue;
            const Vector3 to = Vector3{p.agent->npos[0], p.agent->npos[1], p.agent->npos[2]} + p.push;
            p.agent->corridor.movePosition(&to.x, query.get(), &filter);
            dtVcopy(p.agent->npos, p.agent->corridor.getPos());
            p.push = {};
        }
    }
}

void NavigationSystem::Update(float dt) {
    Impl& m = *_impl;
    if (!m.crowd || dt <= 0.0F) return;
    m.searchesLeft = kSearchesPerUpdate;
    for (std::size_t i = 0; i < m.active.size(); ++i) m.Steer(m.active[i], dt);
    m.crowd->update(dt, nullptr);
    m.SeparateOverlaps();
    for (int slot : m.active) m.WriteBack(slot, dt);
}

int NavigationSystem::AddAgent(NavMeshAgent& agent) {
    int slot = 0;
    if (!_impl->freeAgents.empty()) {
        slot = _impl->freeAgents.back();
        _impl->freeAgents.pop_back();
    } else {
        slot = static_cast<int>(_impl->agents.size());
        _impl->agents.emplace_back();
        _impl->freeAgents.reserve(_impl->agents.capacity());  // a free list never outgrows its pool
    }
    _impl->agents[static_cast<std::size_t>(slot)] = AgentSlot{};
    _impl->agents[static_cast<std::size_t>(slot)].agent = &agent;
    return slot;
}

void NavigationSystem::RemoveAgent(int slot) {
    EnableAgent(slot, false);
    _impl->agents[static_cast<std::size_t>(slot)].agent = nullptr;
    _impl->freeAgents.push_back(slot);
}

void NavigationSystem::EnableAgent(int slot, bool enabled) {
    AgentSlot& a = _impl->agents[static_cast<std::size_t>(slot)];
    if (enabled == (a.activeIndex >= 0)) return;
    std::vector<int>& active = _impl->active;
    if (enabled) {
        a.activeIndex = static_cast<int>(active.size());
        active.push_back(slot);
        _impl->Place(slot, a.agent->transform().Position());
        return;
    }
    _impl->Unplace(slot);
    const auto i = static_cast<std::size_t>(a.activeIndex);
    active[i] = active.back();
    active.pop_back();
    if (i < active.size()) _impl->agents[static_cast<std::size_t>(active[i])].activeIndex = static_cast<int>(i);
    a.activeIndex = -1;
}

void NavigationSystem::AgentChanged(int slot) {
    const AgentSlot& a = _impl->agents[static_cast<std::size_t>(slot)];
    if (!_impl->crowd || a.crowdIndex < 0) return;
    const dtCrowdAgentParams params = _impl->ParamsOf(*a.agent);
    _impl->crowd->updateAgentParameters(a.crowdIndex, &params);
}

bool NavigationSystem::SetDestination(int slot) {
    AgentSlot& a = _impl->agents[static_cast<std::size_t>(slot)];
    a.requestPending = true;
    return _impl->crowd && a.crowdIndex >= 0;
}

void NavigationSystem::ResetPath(int slot) {
    AgentSlot& a = _impl->agents[static_cast<std::size_t>(slot)];
    a.requestPending = false;
    a.arrived = false;
    if (_impl->crowd && a.crowdIndex >= 0) _impl->crowd->resetMoveTarget(a.crowdIndex);
}

Vector3 NavigationSystem::Velocity(int slot) const {
    const dtCrowdAgent* ag = _impl->CrowdAgent(slot);
    return ag != nullptr ? Vector3{ag->vel[0], ag->vel[1], ag->vel[2]} : Vector3{};
}

bool NavigationSystem::IsOnMesh(int slot) const { return _impl->CrowdAgent(slot) != nullptr; }

void NavigationSystem::Move(int slot, Vector3 offset) {
    const dtCrowdAgent* ag = _impl->CrowdAgent(slot);
    if (ag == nullptr) return;
    const Vector3 from{ag->npos[0], ag->npos[1], ag->npos[2]};
    const Vector3 to = from + offset;
    constexpr int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int count = 0;
    Vector3 result;
    _impl->query->moveAlongSurface(ag->corridor.getFirstPoly(), &from.x, &to.x, &_impl->filter, &result.x, visited,
                                   &count, kMaxVisited);
    if (count > 0) _impl->query->getPolyHeight(visited[count - 1], &result.x, &result.y);
    Warp(slot, result);
}

bool NavigationSystem::Warp(int slot, Vector3 position) {
    AgentSlot& a = _impl->agents[static_cast<std::size_t>(slot)];
    if (a.activeIndex < 0 || !_impl->Place(slot, position)) return false;
    const float* p = _impl->crowd->getAgent(a.crowdIndex)->npos;
    a.agent->transform().SetPosition({p[0], p[1], p[2]});
    a.writtenVersion = a.agent->transform().Version();
    a.writtenPosition = a.agent->transform().Position();
    return true;
}

}  // namespace Engine
