#include "platform/nav/InstallNavigation.h"

#include <memory>

#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace Engine {

NavigationSystem& InstallNavigation(ModuleHost& host, NavigationSystem::Settings settings) {
    auto system = std::make_shared<NavigationSystem>(host.GetWorld(), settings);
    NavigationSystem* raw = system.get();
    host.AppScope().BindInstance(std::move(system));
    host.GetWorld().SetSystem<NavigationSystem>(raw);
    Engine::Time& time = host.Time();
    host.On(FramePhase::Update, [raw, &time] { raw->Update(time.DeltaTime()); });

    ComponentRegistry& components = host.Components();
    components.Register<NavMeshAgent>("NavMeshAgent");
    components.Register<NavMeshSource>("NavMeshSource");
    components.Register<NavMeshSurface>("NavMeshSurface");
    return *raw;
}

}  // namespace Engine
