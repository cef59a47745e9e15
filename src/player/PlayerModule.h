#pragma once
// How the application plugs the player's subsystem in: component names for templates,
// the weapon configuration, the signals a development scene declares, and the characters'
// section of the state dump.

#include <string>

namespace Engine {
class ComponentRegistry;
class Container;
class SignalBus;
class TemplateLibrary;
class World;
}  // namespace Engine

namespace Player {

void RegisterComponents(Engine::ComponentRegistry& registry);
// Loads <assets>/config/WeaponConfig.json, checks its templates and binds it in `c`.
void BindWeaponConfig(Engine::Container& c, const std::string& assetsDir, const Engine::TemplateLibrary& library);
// The match signals the player's character and the camera use, for scenes without the match.
void DeclarePlayerSignals(Engine::SignalBus& bus);
// JSON array: every ring carrier with its position, ring, radius, alive, god mode and speed factor.
std::string DumpCharacters(const Engine::World& world);

}  // namespace Player
