#include "screens/LosePanel.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "waves/RivalMarks.h"

namespace Screens {

namespace {
constexpr float kLighten = 0.5F;
constexpr float kMarkGap = 16.0F;  // between the mark and the headline, reference pixels
}  // namespace

void LosePanel::Awake() {
    ResultPanel::Awake();
    _recapText = Engine::Ui::FindWidget<Engine::Ui::Text>(gameObject(), "_recapText");
    _recapDetail = Engine::Ui::FindWidget<Engine::Ui::Text>(gameObject(), "_recapDetail");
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
    if (_recapText != nullptr) _recapText->SetText(recap.Headline());
    if (_recapDetail != nullptr) _recapDetail->SetText(recap.Details());
    ShowRecapMark(recap);
    PlaceHeadline();
}

void LosePanel::ShowRecapMark(const Match::DeathRecap& recap) {
    if (_recapMark == nullptr) return;
    const bool marked = recap.killerId >= 0 && recap.cause != Match::DeathRecap::Cause::None;
    _recapMark->gameObject().SetActive(marked);
    if (!marked) return;
    std::string sprite = std::string("mark_") + Opponents::RivalMarks::Name(Opponents::RivalMarks::Of(recap.killerId));
    for (char& ch : sprite) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    _recapMark->SetSprite(sprite);
    _recapMark->SetColor(recap.killerColor);
}

void LosePanel::PlaceHeadline() {
    if (_recapText == nullptr) return;
    Engine::Ui::RectTransform& text = _recapText->Layout();
    const bool marked = _recapMark != nullptr && _recapMark->gameObject().ActiveSelf();
    const float markWidth = marked ? _recapMark->Layout().Size().x + kMarkGap : 0.0F;
    const float room = text.Size().x - markWidth;
    _recapText->Mesh(text.GetRect());  // lays the headline out now, for its width
    const float width = _recapText->TextWidth();
    const float scale = width > room ? std::max(room / width, kMinHeadlineScale) : 1.0F;
    text.SetLocalScale({scale, scale, 1.0F});
    const float group = markWidth + width * scale;
    const float y = text.AnchoredPosition().y;
    text.SetAnchoredPosition({0.5F * markWidth, y});
    if (marked) {
        Engine::Ui::RectTransform& mark = _recapMark->Layout();
        mark.SetAnchoredPosition({-0.5F * group + 0.5F * mark.Size().x, mark.AnchoredPosition().y});
    }
}

}  // namespace Screens
