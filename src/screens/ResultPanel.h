#pragma once
// What the win and lose screens share: the coins earned in the match, the player's kills,
// the level and experience bar, and the two ways back to the menu (continue, or double the
// coins with a rewarded video), each reported once with OnGameHomeBtnSignal.

#include "ui/FullScreenPanel.h"

namespace Engine::Ui {
class Button;
class Slider;
class Text;
}  // namespace Engine::Ui
namespace Match {
class PlayerScoreModel;
}
namespace Profile {
class ProfilerManager;
}

namespace Screens {

class ResultPanel : public UI::FullScreenPanel {
public:
    void Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                   Match::PlayerScoreModel& scoreModel, Profile::ProfilerManager& profiler);
    void Awake() override;
    // `param`: [level after the match] as a boxed integer.
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

    // Continue to the menu.
    void PlayBtnCkick();
    // Double the coins with a rewarded video.
    void Earnx2();
    void Subscriptions();

protected:
    Engine::Ui::Button* _continueButton = nullptr;
    Engine::Ui::Button* _earn2xButton = nullptr;
    Engine::Ui::Text* _coins = nullptr;
    Engine::Ui::Text* _kills = nullptr;
    Engine::Ui::Text* _level = nullptr;
    Engine::Ui::Slider* _levelSlider = nullptr;
    Match::PlayerScoreModel* _scoreModel = nullptr;
    Profile::ProfilerManager* _profiler = nullptr;
};

}  // namespace Screens
