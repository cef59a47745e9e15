#pragma once
// The result after a loss; it plays the defeat sound when it opens, and under the result's
// fields a recap of what ended the match: who (the rival's mark before its name), then the
// knives each side held and the time left.

#include "match/DeathRecap.h"
#include "screens/ResultPanel.h"

namespace Engine::Ui {
class Image;
}

namespace Screens {

class LosePanel : public ResultPanel {
public:
    // A long rival name shrinks the headline down to this share of its size, and no further.
    static constexpr float kMinHeadlineScale = 36.0F / 44.0F;

    void Awake() override;
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

private:
    void ShowRecap();
    void ShowRecapMark(const Match::DeathRecap& recap);
    // Centres the mark and the headline together on the card, shrinking the headline to fit.
    void PlaceHeadline();

    Engine::Ui::Text* _recapText = nullptr;
    Engine::Ui::Text* _recapDetail = nullptr;
    Engine::Ui::Image* _recapMark = nullptr;
};

}  // namespace Screens
