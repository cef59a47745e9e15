#pragma once
// Creates the navigation system of a runtime: agents move after the components' per-frame
// steps by the frame's game time (not at all at time scale 0), the system is reachable
// from components (World::GetSystem) and from the application scope, and the components
// are registered by name for templates: "NavMeshAgent", "NavMeshSource", "NavMeshSurface".

#include "platform/nav/NavigationSystem.h"

namespace Engine {

class ModuleHost;

NavigationSystem& InstallNavigation(ModuleHost& host, NavigationSystem::Settings settings = {});

}  // namespace Engine
