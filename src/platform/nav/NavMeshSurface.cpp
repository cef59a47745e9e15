#include "platform/nav/NavMeshSurface.h"

#include "platform/nav/NavigationSystem.h"
#include "platform/scene/GameObject.h"

namespace Engine {

void NavMeshBuildSettings::Read(const FieldReader& r) {
    r.Read("agentRadius", AgentRadius);
    r.Read("agentHeight", AgentHeight);
    r.Read("agentMaxClimb", AgentMaxClimb);
    r.Read("agentMaxSlope", AgentMaxSlope);
    r.Read("cellSize", CellSize);
    r.Read("cellHeight", CellHeight);
    r.Read("regionMinSize", RegionMinSize);
    r.Read("edgeMaxLength", EdgeMaxLength);
    if (CellSize <= 0.0F) r.Fail("cellSize", "must be greater than 0");
    if (CellHeight <= 0.0F) r.Fail("cellHeight", "must be greater than 0");
    if (AgentRadius < 0.0F) r.Fail("agentRadius", "must not be negative");
    if (AgentHeight <= 0.0F) r.Fail("agentHeight", "must be greater than 0");
}

void NavMeshSurface::Def::Read(const FieldReader& r) {
    Settings.Read(r);
    r.Read("buildOnStart", BuildOnStart);
}

void NavMeshSurface::Configure(const Def& d) {
    _settings = d.Settings;
    _buildOnStart = d.BuildOnStart;
}

bool NavMeshSurface::BuildNavMesh() {
    auto* system = GetWorld().TryGetSystem<NavigationSystem>();
    return system != nullptr && system->Build(_settings);
}

void NavMeshSurface::Start() {
    if (_buildOnStart) BuildNavMesh();
}

}  // namespace Engine
