#include "screens/LosePanel.h"

#include <cctype>
#include <string>

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "waves/RivalMarks.h"

namespace Screens {

namespace {
constexpr float kLighten = 0.5F;
}  // namespace

void LosePanel::Awake() {
    ResultPanel::Awake();
    _recapText = Engine::Ui::FindWidget<Engine::Ui::Text>(gameObject(), "_recapText");
    _recapMark = Engine::Ui::FindWidget<Engine::Ui::Image>(gameObject(), "_recapMark");
}

void LosePanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    ResultPanel::Initialize(std::move(param), std::move(actions), transParam);
    ShowRecap();
    _signalBus->Fire(Signals::OnSfxAudioPlay{Core::SfxType::Dead});
}

void LosePanel::ShowRecap() {
    Match::DeathRecap recap = _scoreModel->LastDeath();
    // The bots' colours are deep; lifted toward white they keep their hue and read on the card.
    Engine::Color& c = recap.killerColor;
    c = {c.r + (1.0F - c.r) * kLighten, c.g + (1.0F - c.g) * kLighten, c.b + (1.0F - c.b) * kLighten, 1.0F};
    if (_recapText != nullptr) _recapText->SetText(recap.Line());
    if (_recapMark == nullptr) return;
    const bool marked = recap.killerId >= 0 && recap.cause != Match::DeathRecap::Cause::None;
    _recapMark->gameObject().SetActive(marked);
    if (!marked) return;
    std::string sprite = std::string("mark_") + Opponents::RivalMarks::Name(Opponents::RivalMarks::Of(recap.killerId));
    for (char& ch : sprite) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    _recapMark->SetSprite(sprite);
    _recapMark->SetColor(recap.killerColor);
}

}  // namespace Screens
