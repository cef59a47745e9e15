#pragma once
// An older pause screen: the clock, continue, restart and home. No controller of this game
// opens it; its buttons still report their choice.

#include "ui/FullScreenPanel.h"

namespace Engine::Ui {
class Button;
class Text;
}  // namespace Engine::Ui
namespace Match {
class PlayerScoreModel;
}

namespace Screens {

class PausePanel : public UI::FullScreenPanel {
public:
    void Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                   Match::PlayerScoreModel& scoreModel);
    void Awake() override;
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

private:
    void ShowTimer();

    Engine::Ui::Button* _continueBtn = nullptr;
    Engine::Ui::Button* _restartBtn = nullptr;
    Engine::Ui::Button* _homeBtn = nullptr;
    Engine::Ui::Text* _timerText = nullptr;
    Match::PlayerScoreModel* _scoreModel = nullptr;
};

}  // namespace Screens
