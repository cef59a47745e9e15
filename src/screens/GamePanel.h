#pragma once
// An older in-game screen: the score and the clock in whole seconds; at 0 it reports the
// end of the match. No controller of this game opens it.

#include "ui/FullScreenPanel.h"

namespace Engine::Ui {
class Button;
class Text;
}  // namespace Engine::Ui
namespace Match {
class PlayerScoreModel;
}

namespace Screens {

class GamePanel : public UI::FullScreenPanel {
public:
    void Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                   Match::PlayerScoreModel& scoreModel);
    void Awake() override;
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

private:
    void OnTimer(int seconds);

    Engine::Ui::Button* _pauseBtn = nullptr;
    Engine::Ui::Text* _scoreText = nullptr;
    Engine::Ui::Text* _timerText = nullptr;
    Match::PlayerScoreModel* _scoreModel = nullptr;
};

}  // namespace Screens
