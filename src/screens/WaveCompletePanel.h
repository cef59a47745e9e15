#pragma once
// An older between-waves screen: next wave and home. No controller of this game opens it.

#include "screens/ScreenBase.h"

namespace Engine::Ui {
class Button;
}
namespace Match {
class PlayerScoreModel;
}

namespace Screens {

class WaveCompletePanel : public ScreenBase {
public:
    void Construct(Engine::SignalBus& bus, Match::PlayerScoreModel& scoreModel);
    void Awake() override;
    void Initialize(const ScreenParams& param, const ScreenActions& actions, ScreenTransition* transParam) override;

private:
    Engine::Ui::Button* _nextBtn = nullptr;
    Engine::Ui::Button* _homeBtn = nullptr;
    Match::PlayerScoreModel* _scoreModel = nullptr;
};

}  // namespace Screens
