#pragma once
// The result after a loss; it plays the defeat sound when it opens, and under the result's
// fields a one-line recap of what ended the match (the rival's mark beside it).

#include "screens/ResultPanel.h"

namespace Engine::Ui {
class Image;
}

namespace Screens {

class LosePanel : public ResultPanel {
public:
    void Awake() override;
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

private:
    void ShowRecap();

    Engine::Ui::Text* _recapText = nullptr;
    Engine::Ui::Image* _recapMark = nullptr;
};

}  // namespace Screens
