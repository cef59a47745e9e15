#include "platform/render/RenderScene.h"

#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace Engine {

RenderScene::RenderScene(ModuleHost& host)
    : RenderScene(host.GetWorld(), host.Components(), host.Options().assetsDir + "/meshes") {}

RenderScene::RenderScene(World& world, ComponentRegistry& registry, std::string meshFolder)
    : _world(world), _meshes(std::move(meshFolder)) {
    RegisterComponents(registry);
    // Trails and particle effects switch on and off through a match: room for them from the start.
    Trails.Reserve(kSwitchedListRoom);
    Particles.Reserve(kSwitchedListRoom);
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
