#include "arena/ArenaComponents.h"

#include "arena/ARUtils.h"
#include "arena/ApplyShader.h"
#include "arena/CameraResizer.h"
#include "arena/FallCatcher.h"
#include "arena/MapInitManager.h"
#include "arena/ObjRoatate.h"
#include "arena/ParticleAutoDestroy.h"
#include "arena/PermanentItem.h"
#include "arena/restartBtn.h"
#include "platform/templates/ComponentRegistry.h"

namespace Arena {

void RegisterArenaComponents(Engine::ComponentRegistry& registry) {
    registry.Register<MapInitManager>("MapInitManager");
    registry.Register<ObjRoatate>("ObjRoatate");
    registry.Register<CameraResizer>("CameraResizer");
    registry.Register<FallCatcher>("FallCatcher");
    registry.Register<ParticleAutoDestroy>("ParticleAutoDestroy");
    registry.Register<ApplyShader>("ApplyShader");
    registry.Register<restartBtn>("restartBtn");
    registry.Register<PermanentItem>("PermanentItem");
    registry.Register<ARUtils>("ARUtils");
}

}  // namespace Arena
