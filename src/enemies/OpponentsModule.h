#pragma once
// How the application plugs the opponents in: component names for templates, the enemy
// manager's binding, and the opponents' and lying knives' sections of the state dump.

#include <string>

namespace Engine {
class ComponentRegistry;
class Container;
class World;
}  // namespace Engine

namespace Opponents {

void RegisterComponents(Engine::ComponentRegistry& registry);
// Binds EnemyManager as IEnemyManager in the application scope.
void BindEnemyManager(Engine::Container& c);
// JSON array: every path-walking enemy with its kind, position, corner, alive and moving flags.
std::string DumpEnemies(const Engine::World& world);
// JSON array: the position of every knife lying on the ground, ready to be picked up.
std::string DumpLyingKnives(const Engine::World& world);

}  // namespace Opponents
