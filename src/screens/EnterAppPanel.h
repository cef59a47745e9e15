#pragma once
// An older home screen with only play and the skin selector. No controller of this game
// opens it.

#include "ui/FullScreenPanel.h"

namespace Engine::Ui {
class Button;
}

namespace Screens {

class EnterAppPanel : public UI::FullScreenPanel {
public:
    void Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time) {
        UIPresenter::Construct(bus, tweens, time);
    }
    void Awake() override;
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

    void PlayBtnCkick();
    void SkinsBtn();

private:
    Engine::Ui::Button* _playButton = nullptr;
    Engine::Ui::Button* _skinsButton = nullptr;
};

}  // namespace Screens
