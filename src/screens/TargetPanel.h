#pragma once
// An older objective screen: "KILL n ENEMIES" for the current wave, with the number in red;
// it reports the end of the objective two seconds after it opens. No controller of this
// game opens it.

#include <string>

#include "ui/FullScreenPanel.h"

namespace Engine {
class Timers;
namespace Ui {
class Text;
}
}  // namespace Engine
namespace Match {
class PlayerScoreModel;
}

namespace Screens {

class TargetPanel : public UI::FullScreenPanel {
public:
    static constexpr double kObjectiveTime = 2.0;

    // The target line for a kill target of `enemies`.
    static std::string TargetText(int enemies);

    void Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                   Match::PlayerScoreModel& scoreModel, Engine::Timers& timers);
    void Awake() override;
    // The current wave must be served by some row of the wave table.
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

private:
    Engine::Ui::Text* _targetText = nullptr;
    Match::PlayerScoreModel* _playerScoreModel = nullptr;
    Match::PlayerScoreModel* _scoreModel = nullptr;
    Engine::Timers* _timers = nullptr;
};

}  // namespace Screens
