#pragma once
// The walkable-mesh builder placed in a scene: holds the build settings and rebuilds the
// mesh from the scene's current sources on request.

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/scene/Component.h"

namespace Engine {

class NavMeshSurface : public Component {
public:
    struct Def {
        NavMeshBuildSettings Settings;
        bool BuildOnStart = false;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& d);

    [[nodiscard]] NavMeshBuildSettings& Settings() { return _settings; }
    // Rebuilds the mesh from every active NavMeshSource; false when nothing is walkable.
    bool BuildNavMesh();

    void Start() override;

private:
    NavMeshBuildSettings _settings;
    bool _buildOnStart = false;
};

}  // namespace Engine
