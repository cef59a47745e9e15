#pragma once
// The in-game display: the match clock, the player's kills, a live table of the five
// fighters ranked by knives (skulls on dead rivals' rows), a message that slides in when the
// player kills a rival, and pointers at the screen's edges towards rivals out of view. It
// also ends the match: at time up by comparing knives, and at the fourth rival death.

#include <array>
#include <string>

#include "core/Signals.h"
#include "platform/tween/Tween.h"
#include "screens/GameplayRules.h"
#include "ui/FullScreenPanel.h"

namespace Engine {
class Time;
class TweenSystem;
namespace Ui {
class Image;
class RectTransform;
class Text;
}  // namespace Ui
}  // namespace Engine
namespace Match {
class PlayerScoreModel;
}
namespace Profile {
class ProfilerManager;
}

namespace Screens {

class GameplayPanel : public UI::FullScreenPanel {
public:
    static constexpr int kRivals = 4;

    // One row of the table while it is sorted.
    struct RectKnives {
        int knives = 0;
        Engine::Ui::RectTransform* rect = nullptr;
    };

    void Construct(Engine::SignalBus& bus, Match::PlayerScoreModel& scoreModel, Profile::ProfilerManager& profiler,
                   Engine::TweenSystem& tweens, Engine::Time& time);
    void Awake() override;
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;
    void Destroy(bool onHideComplete) override;
    // However the screen's object goes, its signal handlers go with it.
    void OnDestroy() override;

    void UpdateNicks(const Signals::OnKnviesUiUpdateSignal& e);
    void KillEnemyPopUp(const Signals::OnPlayerKillSignal& e);
    void DisablePlayer(const Signals::OnPlayerEnemyDeadSignal& e);
    void PositionLabels(const Signals::OnPlayerEnemyPositionSignal& e);
    // Announces the rival of `e` as the most powerful when it holds at least as many knives
    // as every entry but `num`.
    void FindMaxKnives(const Signals::OnKnviesUiUpdateSignal& e, int num);
    void UpdateTable();
    void SortTable(int pos, Engine::Ui::RectTransform& rect);
    void InitLabels();
    void LocArrow(const Signals::OnPlayerEnemyPositionSignal& e, int num);
    void Subscriptions();

    // Last known knife counts: the player's first, then the rivals' by id.
    [[nodiscard]] const RowCounts& Scores() const { return _scores; }
    [[nodiscard]] int DeadPlayers() const { return _deadPlayers; }

private:
    struct MarkerGroup {
        Engine::Ui::Image* marker = nullptr;
        Engine::Ui::Image* arrow = nullptr;
        Engine::Ui::Text* text = nullptr;
    };
    void FindMarkers(const char* side, std::array<MarkerGroup, kRivals>& out);
    void Unsubscribe();
    void OnTimer(int seconds);
    // Slows the game to a stop over 2 s of real time, then runs `done`.
    void StopTheGame(void (GameplayPanel::*done)());
    void AnnounceLoss();
    // Writes the time-up loss (the leading rival and both counts) into the score model's recap.
    void RecordClockLoss();
    void AnnounceWin();
    void ShowGroup(int bot, ArrowSide side);
    void SetRowName(int row, const std::string& name);
    // Narrows a name that is wider than its row's place, so it never runs under the count.
    void FitName(int row);
    void SetRivalCount(int bot, const std::string& text);
    [[nodiscard]] std::array<MarkerGroup, kRivals>* Groups(ArrowSide side);
    // `place` on `side` moved along its edge clear of the shown pointers of rivals below `num`.
    [[nodiscard]] static Engine::Vector2 ClearOfLowerRivals(const std::array<MarkerGroup, kRivals>& groups, int num,
                                                            ArrowSide side, Engine::Vector2 place);

    Engine::TweenSystem* _tweens = nullptr;
    Engine::Time* _time = nullptr;
    Match::PlayerScoreModel* _scoreModel = nullptr;
    Profile::ProfilerManager* _profiler = nullptr;

    Engine::Ui::Text* _killedPlayerNameText = nullptr;
    std::array<Engine::Ui::Image*, kTableRows> _playerNameImg{};
    std::array<Engine::Ui::Text*, kTableRows> _playerNameText{};
    std::array<Engine::Ui::Text*, kTableRows> _playerScoreText{};
    Engine::Ui::Text* _killsText = nullptr;
    Engine::Ui::Text* _timerText = nullptr;
    Engine::Ui::RectTransform* _killTransform = nullptr;
    Engine::Ui::Text* _killNick = nullptr;
    std::array<Engine::Ui::Image*, kTableRows> _skulls{};
    std::array<MarkerGroup, kRivals> _left{};
    std::array<MarkerGroup, kRivals> _right{};
    std::array<MarkerGroup, kRivals> _bottom{};

    Engine::Sequence _killPopUp;
    RowCounts _scores{};
    std::array<bool, kRivals> _dead{};
    int _deadPlayers = 0;
    void (GameplayPanel::*_whenStopped)() = nullptr;  // the result announced once time has stopped
    // The place each row was last sent to, so that an unchanged table starts no tweens; the
    // template lays row i out at place i.
    std::array<int, kTableRows> _rowPlace{0, 1, 2, 3, 4};
    std::array<Engine::Tween, kTableRows> _rowMove{};
    std::array<Engine::Tween, kTableRows> _rowSize{};
    float _nameLeft = 0;   // from the row's left edge to its name
    float _nameRight = 0;  // kept free at the row's right end for the count
    std::string _clockText;
    std::string _nickName;
    std::string _countText;
    std::array<std::string, kRivals> _rivalNames{};
    std::array<Engine::Color, kRivals> _rivalColors{};
};

}  // namespace Screens
