#pragma once
// Everything the rival bots need registered before their template and tree load.

#include <string>

namespace Engine {
class BtNodeRegistry;
class ComponentRegistry;
class Container;
class TemplateLibrary;
}  // namespace Engine

namespace Opponents {

void RegisterBotComponents(Engine::ComponentRegistry& components);
// The bot decision tree's actions.
void RegisterBotActions(Engine::BtNodeRegistry& nodes);
// Binds PlayerEnemy::Factory on `templateName` and the rival maker the match start uses.
void BindBotFactory(Engine::Container& c, Engine::TemplateLibrary& library, const std::string& templateName);

}  // namespace Opponents
