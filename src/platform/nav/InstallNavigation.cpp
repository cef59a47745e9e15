#include "platform/nav/InstallNavigation.h"

#include <memory>

#include "platform/engine/Runtime.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSurface.h"

namespace Engine {

NavigationSystem& InstallNavigation(Runtime& runtime, NavigationSystem::Settings settings) {
    auto system = std::make_shared<NavigationSystem>(runtime.GetWorld(), settings);
    NavigationSystem* raw = system.get();
    runtime.AppScope().BindInstance(std::move(system));
    runtime.GetWorld().SetSystem<NavigationSystem>(raw);
    Engine::Time& time = runtime.Time();
    runtime.On(FramePhase::Update, [raw, &time] { raw->Update(time.DeltaTime()); });

    ComponentRegistry& components = runtime.Components();
    components.Register<NavMeshAgent>("NavMeshAgent");
    components.Register<NavMeshSource>("NavMeshSource");
    components.Register<NavMeshSurface>("NavMeshSurface");
    return *raw;
}

}  // namespace Engine
