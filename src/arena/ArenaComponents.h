#pragma once
// Registers the arena's components by the names the templates and scene files use.

namespace Engine {
class ComponentRegistry;
}  // namespace Engine

namespace Arena {

void RegisterArenaComponents(Engine::ComponentRegistry& registry);

}  // namespace Arena
