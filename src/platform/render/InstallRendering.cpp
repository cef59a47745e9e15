#include "platform/render/InstallRendering.h"

#include <memory>

#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/render/RenderScene.h"

namespace Engine {

RenderScene& InstallRendering(ModuleHost& host) {
    auto scene = std::make_shared<RenderScene>(host);
    RenderScene& ref = *scene;
    host.AppScope().BindInstance(std::move(scene));
    return ref;
}

}  // namespace Engine
