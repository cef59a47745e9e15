#pragma once
// The signal catalogue: plain records, made fresh for each firing. Fields start at zero.
// Which scope declares each one is decided by the installers.

#include <string>

#include "core/SfxType.h"
#include "platform/math/Vector.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace UI {
class IUIPresenter;
}

namespace Signals {

// --- application scope ---
struct OnUiSubstrateXBattonSignal {};
struct OnUIPresenterDestroySignal {
    UI::IUIPresenter* Presenter = nullptr;
};
struct OnAppStartedSignal {};
struct OnAppPausedSignal {
    bool Pause = false;
};
struct OnAppFocusedSignal {
    bool Focus = false;
};
struct OnAppQuitSignal {};
struct OnSceneEnterAppSignal {};
struct OnSceneTestGameSignal {};
struct OnSfxAudioPlay {
    Core::SfxType SoundType = Core::SfxType::TenSecLeft;
};
struct OnMusicSettingsSignal {};
struct OnRewardedVideoAddBattareyFinishSignal {};
struct OnRewardedVideoContinuePlayRequestSignal {};
struct OnRewardedVideoAddBattareyPlayRequestSignal {};
struct OnAdsDiscardSignal {};

// --- game-scene scope ---
struct OnPreviousStateSignal {};
struct OnEnterAppStateSignal {};
struct OnGameStateSignal {};
struct OnPlayerInitiatedSignal {};
struct OnGameRestartSignal {};
struct OnGameHomeSignal {};
struct OnGameOverSignal {
    bool PlayerWin = false;
};
struct OnWaveCompleteSignal {};
struct OnPlayerLoseKnife {
    int Last = 0;
};
struct OnEnterAppPlayBtnSignal {
    std::string NickName;
};
struct OnSkinSelector {};
struct OnSkinSelectorBack {};
// The home screen's controls button: open the control settings.
struct OnControlSettingsSignal {};
struct OnGamePauseBtnSignal {};
struct OnGameContinueBtnSignal {};
struct OnGameHomeBtnSignal {
    int EarnedCoins = 0;
    bool X2 = false;
};
struct OnGameRestartBtnSignal {};
struct OnNextWaveBtnSignal {};
struct OnObjectiveEndSignal {};
struct OnKnviesUiUpdateSignal {
    int Id = 0;
    int Knives = 0;
    std::string NickName;
    Engine::Color Color{0, 0, 0, 0};
};
struct OnMostPowerfulPlayerSignal {
    int Id = 0;
};
struct OnPlayerKillSignal {
    std::string NickName;
    Engine::Color Color{0, 0, 0, 0};
};
struct OnPlayerEnemyPositionSignal {
    int Id = 0;
    Engine::Vector2 Position;
    bool Visible = false;
};
struct OnPlayerEnemyDeadSignal {
    int Id = 0;
};

// --- records no installer declares ---
struct OnNonRewardVideoFinishSignal {};
struct OnRewardedVideoContinueFinishSignal {};
struct OnKnifeSpawnSignal {
    Engine::Transform* Knife = nullptr;
};
struct OnBannerShowSignal {};
struct OnBannerHideSignal {};
struct OnNonRewardVideoRequestSignal {
    bool GamePause = false;
};
struct OnAnalyticsLevelCompleteEventSignal {
    Core::LevelEventParameters Params;
};
struct OnAnalyticsRatePopupSignal {};
struct OnMusicEventShow {};
struct OnMusicBGResumeSignal {};
struct OnMusicBGPauseSignal {};
// A weapon has just killed a character (a rival, the player or a path-walker); fired only
// where the match log has declared it. The counts are those held as the blow landed: the
// killer's ring (1 for a path-walker's hand weapon) and the victim's ring (0 for a walker).
struct OnCharacterKilledSignal {
    Engine::GameObject* Killer = nullptr;
    Engine::GameObject* Victim = nullptr;
    int KillerKnives = 0;
    int VictimKnives = 0;
};

}  // namespace Signals
