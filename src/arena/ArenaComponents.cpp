#include "arena/ArenaComponents.h"

#include "arena/ArenaMatchStarter.h"
#include "arena/CameraResizer.h"
#include "arena/FallCatcher.h"
#include "arena/MapInitManager.h"
#include "arena/ObjRoatate.h"
#include "platform/templates/ComponentRegistry.h"

namespace Arena {

void RegisterArenaComponents(Engine::ComponentRegistry& registry) {
    registry.Register<MapInitManager>("MapInitManager");
    registry.Register<ObjRoatate>("ObjRoatate");
    registry.Register<CameraResizer>("CameraResizer");
    registry.Register<ArenaMatchStarter>("ArenaMatchStarter");
    registry.Register<FallCatcher>("FallCatcher");
}

}  // namespace Arena
