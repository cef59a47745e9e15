#include "opponents/BotModule.h"

#include "opponents/ArenaMatchStarter.h"
#include "opponents/IEnemyManager.h"
#include "opponents/PlayerEnemy.h"
#include "platform/di/Container.h"
#include "platform/templates/ComponentRegistry.h"

namespace Opponents {

void RegisterBotComponents(Engine::ComponentRegistry& components) { components.Register<PlayerEnemy>("PlayerEnemy"); }

void BindBotFactory(Engine::Container& c, Engine::TemplateLibrary& library, const std::string& templateName) {
    Engine::BindTemplateFactory<PlayerEnemy>(c, library, templateName, "GameTemplates", "PlayerEnemy");
    auto& factory = c.Resolve<PlayerEnemy::Factory>();
    c.BindInstance(std::make_shared<RivalBotMaker>(RivalBotMaker{IEnemyManager::MakerOf(factory)}));
}

}  // namespace Opponents
