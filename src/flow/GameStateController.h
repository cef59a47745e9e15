#pragma once
// The match: the loading screen while the 90-second clock starts, then the in-game display,
// the opponents and the player's character; at the end experience, a save, the frozen game
// and the win or lose screen; leaving it pays the coins (twice after a watched video) and
// reloads the game scene, which starts at the menu again. One match has one result: a
// second end signal (the player's character destroyed during the time-out's slow-down or
// while the scene is torn down) is ignored.

#include "flow/BaseController.h"
#include "platform/di/Factory.h"
#include "platform/templates/TemplateLibrary.h"

namespace Engine {
class GameAnalytics;
class SceneManager;
class Time;
class Timers;
class TweenSystem;
class World;
}  // namespace Engine
namespace Match {
class PlayerScoreModel;
}
namespace Opponents {
class IEnemyManager;
class TravelerEnemy;
struct RivalBotMaker;
}  // namespace Opponents
namespace Player {
class PlayerCharacterController;
}
namespace Profile {
class ProfilerManager;
}
namespace Screens {
class GameplayPanel;
class LoadingPanel;
class LosePanel;
class WinPanel;
}  // namespace Screens
namespace Signals {
struct OnGameHomeBtnSignal;
struct OnGameOverSignal;
struct OnWaveCompleteSignal;
}  // namespace Signals
namespace UI {
class IUIManager;
class IUIPresenter;
}  // namespace UI

namespace Flow {

class GameStateController : public BaseController {
public:
    using Factory = Engine::Factory<GameStateController>;

    static constexpr int kMatchSeconds = 90;
    static constexpr double kLoadingSeconds = 2.0;
    static constexpr float kSpeedUpSeconds = 0.1F;
    static constexpr int kLossXp = 10;
    static constexpr int kWinXp = 30;
    static constexpr int kLevelXp = 100;
    static constexpr int kRivals = 4;
    // The game scene's place in the build's scene list.
    static constexpr int kGameSceneIndex = 2;

    void Construct(Engine::SignalBus& signalBus, UI::IUIManager& uiManager, Opponents::IEnemyManager& enemyManager,
                   Match::PlayerScoreModel& playerScoreModel, Profile::ProfilerManager& profilerManager,
                   Engine::Time& time, Engine::TweenSystem& tweens, Engine::Timers& timers,
                   Engine::GameAnalytics& analytics, Engine::SceneManager& scenes, Engine::World& world,
                   Engine::TemplateFactory<::Screens::LoadingPanel>& loadingFactory,
                   Engine::TemplateFactory<::Screens::GameplayPanel>& gameplayPanel,
                   Engine::TemplateFactory<::Screens::LosePanel>& losePanelFactory,
                   Engine::TemplateFactory<::Screens::WinPanel>& winPanelFactory,
                   Engine::TemplateFactory<Opponents::TravelerEnemy>& enemyFactory,
                   Opponents::RivalBotMaker* enemyPlayerFactory,
                   Engine::TemplateFactory<Player::PlayerCharacterController>& playerControlFactory);

    void Initialization() override;
    void Dispose() override;

    void GameHome(const Signals::OnGameHomeBtnSignal& e);
    void GameOver(const Signals::OnGameOverSignal& e);
    void GameComplete(const Signals::OnWaveCompleteSignal& e);
    void RewardVideo();

    // The match has had its result; later end signals are ignored.
    [[nodiscard]] bool MatchEnded() const { return _matchEnded; }

private:
    void Subscribtions();
    // Fills the knife and power-up pools for the match's largest numbers (the first second
    // may allocate; the rest of the match needs nothing from the heap for them).
    void ReserveMatchPools(int wave) const;
    void BeginMatch();
    void HideMenuDecoration();
    // Experience, save, freeze, the result screen, the stopped clock and the analytics event.
    void EndMatch(bool won);
    void AddExperience(int xp);
    void Leave();

    UI::IUIManager* _uiManager = nullptr;
    Opponents::IEnemyManager* _enemyManager = nullptr;
    Match::PlayerScoreModel* _playerScoreModel = nullptr;
    Profile::ProfilerManager* _profilerManager = nullptr;
    Engine::Time* _time = nullptr;
    Engine::TweenSystem* _tweens = nullptr;
    Engine::Timers* _timers = nullptr;
    Engine::GameAnalytics* _analytics = nullptr;
    Engine::SceneManager* _scenes = nullptr;
    Engine::World* _world = nullptr;
    Engine::TemplateFactory<::Screens::LoadingPanel>* _loadingFactory = nullptr;
    Engine::TemplateFactory<::Screens::GameplayPanel>* _gameplayPanel = nullptr;
    Engine::TemplateFactory<::Screens::LosePanel>* _losePanelFactory = nullptr;
    Engine::TemplateFactory<::Screens::WinPanel>* _winPanelFactory = nullptr;
    Engine::TemplateFactory<Opponents::TravelerEnemy>* _enemyFactory = nullptr;
    Opponents::RivalBotMaker* _enemyPlayerFactory = nullptr;
    Engine::TemplateFactory<Player::PlayerCharacterController>* _playerControlFactory = nullptr;
    UI::IUIPresenter* _loadingUi = nullptr;
    UI::IUIPresenter* _gameUI = nullptr;
    UI::IUIPresenter* _completeUI = nullptr;
    bool _matchEnded = false;
    // Leaving has begun (the reload is under way): the result's buttons pay once.
    bool _leaving = false;
    bool _subscribed = false;
};

}  // namespace Flow
