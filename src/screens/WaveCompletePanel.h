#pragma once
// An older between-waves screen: next wave and home. No controller of this game opens it.

#include "ui/FullScreenPanel.h"

namespace Engine::Ui {
class Button;
}
namespace Match {
class PlayerScoreModel;
}

namespace Screens {

class WaveCompletePanel : public UI::FullScreenPanel {
public:
    void Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                   Match::PlayerScoreModel& scoreModel);
    void Awake() override;
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

private:
    Engine::Ui::Button* _nextBtn = nullptr;
    Engine::Ui::Button* _homeBtn = nullptr;
    Match::PlayerScoreModel* _scoreModel = nullptr;
};

}  // namespace Screens
