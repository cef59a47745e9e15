#pragma once
// How the walkable mesh is built: the agent it is built for and the voxel sizes. Defaults
// suit a character about 0.3 m in radius and 2 m tall on a small arena.

#include "platform/templates/FieldReader.h"

namespace Engine {

struct NavMeshBuildSettings {
    float AgentRadius = 0.3F;     // walls and obstacles are kept this far from agents' centres
    float AgentHeight = 2.0F;     // clearance needed under ceilings
    float AgentMaxClimb = 0.4F;   // steps up to this height are walkable
    float AgentMaxSlope = 45.0F;  // degrees
    float CellSize = 0.1F;        // horizontal voxel size
    float CellHeight = 0.1F;      // vertical voxel size
    float RegionMinSize = 8.0F;   // smaller isolated islands (in cells, per side) are dropped
    float EdgeMaxLength = 12.0F;  // metres
    void Read(const FieldReader& r);
};

}  // namespace Engine
