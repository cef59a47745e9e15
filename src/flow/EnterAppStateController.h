#pragma once
// The menu: repairs a profile without settings, builds the scene's long-lived objects (the
// follow camera, the sound manager, the arena), shows the home screen, switches to the skin
// selector and back, opens the control settings over the home screen, and on play counts the
// play and asks for the match.

#include "flow/BaseController.h"
#include "platform/di/Factory.h"
#include "platform/scene/Handle.h"
#include "platform/templates/TemplateLibrary.h"

namespace Engine {
class GameAnalytics;
class Time;
class TweenSystem;
class World;
}  // namespace Engine
namespace Arena {
class MapInitManager;
}
namespace Match {
class PlayerScoreModel;
}
namespace Player {
class CameraFollowController;
}
namespace Profile {
class ProfilerManager;
}
namespace Screens {
class ControlSettingsPanel;
class HomeScreenPanel;
class SkinScreenPanel;
}  // namespace Screens
namespace Services {
class SoundManager;
}
namespace Signals {
struct OnEnterAppPlayBtnSignal;
struct OnSkinSelector;
struct OnSkinSelectorBack;
}  // namespace Signals
namespace UI {
class IUIManager;
class IUIPresenter;
}  // namespace UI

namespace Flow {

class MenuScene;

class EnterAppStateController : public BaseController {
public:
    using Factory = Engine::Factory<EnterAppStateController>;
    // How far the menu decoration slides aside while the skin selector is open, and how long.
    static constexpr float kMenuMapSlide = 2.0F;
    static constexpr float kMenuMapSlideTime = 1.0F;

    void Construct(Engine::SignalBus& signalBus, Profile::ProfilerManager& profilerManager,
                   Match::PlayerScoreModel& playerScoreModel, UI::IUIManager& uiManager, Engine::Time& time,
                   Engine::TweenSystem& tweens, Engine::World& world, Engine::GameAnalytics& analytics,
                   MenuScene& menuScene, Engine::TemplateFactory<Screens::HomeScreenPanel>& homePanel,
                   Engine::TemplateFactory<Screens::SkinScreenPanel>& skinfactory,
                   Engine::TemplateFactory<Screens::ControlSettingsPanel>& controlsPanel);

    void Initialization() override;
    void Dispose() override;

    void PlayBtnPressed(const Signals::OnEnterAppPlayBtnSignal& e);
    void SkinSelector();
    void HideSelector();
    // Opens the control settings pop-up unless it is open already.
    void ShowControls();

private:
    void Subscribtions();
    void RepairSettings();
    void ShowHome();
    void SlideMenuMap(float by);

    Profile::ProfilerManager* _profilerManager = nullptr;
    Match::PlayerScoreModel* _playerScoreModel = nullptr;
    UI::IUIManager* _uiManager = nullptr;
    Engine::Time* _time = nullptr;
    Engine::TweenSystem* _tweens = nullptr;
    Engine::World* _world = nullptr;
    Engine::GameAnalytics* _analytics = nullptr;
    MenuScene* _menuScene = nullptr;
    Engine::TemplateFactory<Screens::HomeScreenPanel>* _homePanel = nullptr;
    Engine::TemplateFactory<Screens::SkinScreenPanel>* _skinfactory = nullptr;
    Engine::TemplateFactory<Screens::ControlSettingsPanel>* _controlsPanel = nullptr;
    UI::IUIPresenter* _menuUI = nullptr;
    UI::IUIPresenter* _skinsUi = nullptr;
    Engine::ObjectHandle _menumap;
    bool _subscribed = false;
};

}  // namespace Flow
