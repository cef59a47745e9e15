#pragma once
// Navigation: the walkable mesh built from the scene's NavMeshSource objects on request,
// agents walking it through one crowd (steering, avoidance of one another), and mesh
// queries. Recast and Detour do the work underneath; nothing of them shows here.
//
// Agents never sink into one another: after each crowd update every overlapping pair is
// pushed apart along the mesh. A far destination is walked one straight leg at a time (from
// turn to turn of its path); when a whole crowd is sent off at once, the path searches are
// spread over a few frames.

#include <memory>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuildSettings.h"

namespace Engine {

class World;
class NavMeshSource;

class NavigationSystem {
public:
    struct Settings {
        int InitialAgentCapacity = 64;  // the crowd grows past this as agents arrive
        float MaxAgentRadius = 1.0F;
        Vector3 DestinationSearchExtents{3.0F, 5.0F, 3.0F};  // how far off the mesh a destination may lie
    };

    explicit NavigationSystem(World& world);
    NavigationSystem(World& world, Settings settings);
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;
    ~NavigationSystem();

    // Rebuilds the mesh from every active source and places the enabled agents on it again.
    // False (and no mesh) when there is nothing walkable.
    bool Build(const NavMeshBuildSettings& settings);
    void Clear();
    [[nodiscard]] bool HasMesh() const;

    // Moves every enabled agent by `dt` seconds of game time.
    void Update(float dt);

    // The nearest mesh point within `maxDistance` of `point`.
    bool SamplePosition(Vector3 point, float maxDistance, Vector3& out) const;
    // The corners of the shortest walkable path (start and end included) into `corners`;
    // false when either end is off the mesh. A target that cannot be reached gives the
    // path to the reachable point nearest to it.
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

    struct Stats {
        int Polygons = 0;
        int Agents = 0;  // on the mesh
        double BuildMilliseconds = 0.0;
    };
    [[nodiscard]] Stats GetStats() const;
    [[nodiscard]] const Settings& GetSettings() const;

    struct Impl;

private:
    friend class NavMeshAgent;
    friend class NavMeshSource;

    int AddAgent(NavMeshAgent& agent);
    void RemoveAgent(int slot);
    void EnableAgent(int slot, bool enabled);
    void AgentChanged(int slot);
    // The agent's destination changed; the crowd hears of it at the next update.
    bool SetDestination(int slot);
    void ResetPath(int slot);
    [[nodiscard]] Vector3 Velocity(int slot) const;
    [[nodiscard]] bool IsOnMesh(int slot) const;
    void Move(int slot, Vector3 offset);
    bool Warp(int slot, Vector3 position);
    void AddSource(NavMeshSource& source);
    void RemoveSource(NavMeshSource& source);

    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
