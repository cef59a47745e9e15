#pragma once
// An older home screen with only play and the skin selector. No controller of this game
// opens it.

#include "screens/ScreenBase.h"

namespace Engine::Ui {
class Button;
}

namespace Screens {

class EnterAppPanel : public ScreenBase {
public:
    void Construct(Engine::SignalBus& bus) { _signalBus = &bus; }
    void Awake() override;
    void Initialize(const ScreenParams& param, const ScreenActions& actions, ScreenTransition* transParam) override;

    void PlayBtnCkick();
    void SkinsBtn();

private:
    Engine::Ui::Button* _playButton = nullptr;
    Engine::Ui::Button* _skinsButton = nullptr;
};

}  // namespace Screens
