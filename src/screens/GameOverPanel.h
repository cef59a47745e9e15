#pragma once
// An older end-of-match screen: the clock, restart and home. No controller of this game
// opens it.

#include "ui/FullScreenPanel.h"

namespace Engine::Ui {
class Button;
class Text;
}  // namespace Engine::Ui
namespace Match {
class PlayerScoreModel;
}

namespace Screens {

class GameOverPanel : public UI::FullScreenPanel {
public:
    void Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                   Match::PlayerScoreModel& scoreModel);
    void Awake() override;
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

private:
    Engine::Ui::Button* _restartBtn = nullptr;
    Engine::Ui::Button* _homeBtn = nullptr;
    Engine::Ui::Text* _timerText = nullptr;
    Match::PlayerScoreModel* _scoreModel = nullptr;
};

}  // namespace Screens
