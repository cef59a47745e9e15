#include "platform/render/RenderScene.h"

#include "platform/engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"

namespace Engine {

RenderScene::RenderScene(Runtime& runtime)
    : RenderScene(runtime.GetWorld(), runtime.Components(), runtime.Options().assetsDir + "/meshes") {}

RenderScene::RenderScene(World& world, ComponentRegistry& registry, std::string meshFolder)
    : _world(world), _meshes(std::move(meshFolder)) {
    RegisterComponents(registry);
    _previous = _world.TryGetSystem<RenderScene>();
    _world.SetSystem<RenderScene>(this);
}

RenderScene::~RenderScene() {
    if (_world.TryGetSystem<RenderScene>() == this) _world.SetSystem<RenderScene>(_previous);
}

void RenderScene::RegisterComponents(ComponentRegistry& registry) {
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<TrailRenderer>("TrailRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<TextLabel>("TextLabel");
}

Camera* RenderScene::MainCamera() const {
    for (Camera* c : Cameras.Items()) {
        if (c->IsMain()) return c;
    }
    return nullptr;
}

Light* RenderScene::MainLight() const { return Lights.Items().empty() ? nullptr : Lights.Items().front(); }

}  // namespace Engine
