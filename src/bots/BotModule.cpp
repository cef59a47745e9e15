#include "bots/BotModule.h"

#include "bots/PlayerEnemy.h"
#include "platform/di/Container.h"
#include "platform/templates/ComponentRegistry.h"
#include "waves/IEnemyManager.h"
#include "waves/RivalBotMaker.h"

namespace Opponents {

void RegisterBotComponents(Engine::ComponentRegistry& components) { components.Register<PlayerEnemy>("PlayerEnemy"); }

void BindBotFactory(Engine::Container& c, Engine::TemplateLibrary& library, const std::string& templateName) {
    Engine::BindTemplateFactory<PlayerEnemy>(c, library, templateName, "GameTemplates", "PlayerEnemy");
    auto& factory = c.Resolve<PlayerEnemy::Factory>();
    c.BindInstance(std::make_shared<RivalBotMaker>(RivalBotMaker{IEnemyManager::MakerOf(factory)}));
}

}  // namespace Opponents
