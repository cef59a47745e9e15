#include "screens/ScreensModule.h"

#include "platform/di/Container.h"
#include "platform/templates/ComponentRegistry.h"
#include "screens/ControlSettingsPanel.h"
#include "screens/EnterAppPanel.h"
#include "screens/GameOverPanel.h"
#include "screens/GamePanel.h"
#include "screens/GameplayPanel.h"
#include "screens/HomeScreenPanel.h"
#include "screens/LoadingPanel.h"
#include "screens/LosePanel.h"
#include "screens/PausePanel.h"
#include "screens/SkinScreenPanel.h"
#include "screens/TargetPanel.h"
#include "screens/WaveCompletePanel.h"
#include "screens/WebReachabilityProbe.h"
#include "screens/WinPanel.h"

namespace Screens {

void RegisterComponents(Engine::ComponentRegistry& registry) {
    registry.Register<GameplayPanel>("GameplayPanel");
    registry.Register<GamePanel>("GamePanel");
    registry.Register<HomeScreenPanel>("HomeScreenPanel");
    registry.Register<LoadingPanel>("LoadingPanel");
    registry.Register<SkinScreenPanel>("SkinScreenPanel");
    registry.Register<EnterAppPanel>("EnterAppPanel");
    registry.Register<LosePanel>("LosePanel");
    registry.Register<WinPanel>("WinPanel");
    registry.Register<PausePanel>("PausePanel");
    registry.Register<GameOverPanel>("GameOverPanel");
    registry.Register<WaveCompletePanel>("WaveCompletePanel");
    registry.Register<TargetPanel>("TargetPanel");
    registry.Register<ControlSettingsPanel>("ControlSettingsPanel");
}

void BindScreenServices(Engine::Container& c) { c.Bind<WebReachabilityProbe>().As<IReachabilityProbe>(); }

}  // namespace Screens
