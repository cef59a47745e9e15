#include "screens/GameplayPanel.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "match/PlayerScoreModel.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "profile/ProfilerManager.h"

namespace Screens {

namespace {
constexpr float kRowMoveTime = 0.5F;
constexpr float kStopTime = 2.0F;
constexpr Engine::Vector3 kKillHidden{-1057.0F, 338.0F, 0.0F};
constexpr Engine::Vector3 kKillShown{-29.154F, 335.0F, 0.0F};
constexpr float kKillInTime = 0.5F;
constexpr float kKillStayTime = 0.5F;
constexpr float kKillOutTime = 0.2F;
constexpr float kDeadRowAlpha = 0.5F;
constexpr float kDeadRowFadeTime = 0.5F;
constexpr float kMinNameScale = 0.6F;

// Writes the decimal form of `value` into `out`, reusing its storage.
void WriteInt(int value, std::string& out) {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof(buf), value).ptr;
    out.assign(buf, end);
}

void Draw(Engine::Component* c, bool on) {
    if (c != nullptr) c->SetEnabled(on);
}

std::string Indexed(const char* field, int i) { return std::string(field) + std::to_string(i); }
}  // namespace

void GameplayPanel::Construct(Engine::SignalBus& bus, Match::PlayerScoreModel& scoreModel,
                              Profile::ProfilerManager& profiler, Engine::TweenSystem& tweens, Engine::Time& time) {
    UIPresenter::Construct(bus, tweens, time);
    _scoreModel = &scoreModel;
    _profiler = &profiler;
    _tweens = &tweens;
    _time = &time;
}

void GameplayPanel::Awake() {
    UIPresenter::Awake();
    using Engine::Ui::Image;
    using Engine::Ui::RequireWidget;
    using Engine::Ui::Text;
    const Engine::GameObject& root = gameObject();
    _killedPlayerNameText = &RequireWidget<Text>(root, "_killedPlayerNameText");
    for (int row = 0; row < kTableRows; ++row) {
        const std::string n = std::to_string(row + 1);
        _playerNameImg[row] = &RequireWidget<Image>(root, "_player" + n + "NameImg");
        _playerNameText[row] = &RequireWidget<Text>(root, "_player" + n + "NameText");
        _playerScoreText[row] = &RequireWidget<Text>(root, "_player" + n + "ScoreText");
        _skulls[row] = &RequireWidget<Image>(root, Indexed("_skulls", row));
    }
    _killsText = &RequireWidget<Text>(root, "_killsText");
    _timerText = &RequireWidget<Text>(root, "_timerText");
    _killTransform = &RequireWidget<Engine::Ui::RectTransform>(root, "_killTransform");
    _killNick = &RequireWidget<Text>(root, "_killNick");
    FindMarkers("left", _left);
    FindMarkers("right", _right);
    FindMarkers("bottom", _bottom);
}

void GameplayPanel::FindMarkers(const char* side, std::array<MarkerGroup, kRivals>& out) {
    using Engine::Ui::RequireWidget;
    const std::string base = std::string("_") + side;
    for (int i = 0; i < kRivals; ++i) {
        out[i].marker = &RequireWidget<Engine::Ui::Image>(gameObject(), Indexed(base.c_str(), i));
        out[i].arrow = &RequireWidget<Engine::Ui::Image>(gameObject(), Indexed((base + "Arrow").c_str(), i));
        out[i].text = &RequireWidget<Engine::Ui::Text>(gameObject(), Indexed((base + "Text").c_str(), i));
    }
}

void GameplayPanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    // The name starts at its own left offset; the count keeps its box and margin at the right.
    _nameLeft = _playerNameText[0]->Layout().AnchoredPosition().x;
    Engine::Ui::RectTransform& count = _playerScoreText[0]->Layout();
    _nameRight = -count.AnchoredPosition().x + count.SizeDelta().x;
    OnTimer(_scoreModel->Timer()->Value());
    // The player's own row is named from the start, before its first knife report.
    _nickName = _profiler->UserData().NickName;
    ShortenNickName(_nickName);
    SetRowName(0, _nickName);
    InitLabels();
    _killTransform->gameObject().SetActive(false);
    Subscriptions();
    _signalBus->Fire(Signals::OnSfxAudioPlay{Core::SfxType::Gamestart});
}

void GameplayPanel::Destroy(bool onHideComplete) {
    UIPresenter::Destroy(onHideComplete);
    Unsubscribe();
}

void GameplayPanel::OnDestroy() { Unsubscribe(); }

void GameplayPanel::Unsubscribe() {
    if (_signalBus == nullptr) return;
    _signalBus->Unsubscribe(this, &GameplayPanel::UpdateNicks);
    _signalBus->Unsubscribe(this, &GameplayPanel::KillEnemyPopUp);
    _signalBus->Unsubscribe(this, &GameplayPanel::DisablePlayer);
    _signalBus->Unsubscribe(this, &GameplayPanel::PositionLabels);
}

void GameplayPanel::Subscriptions() {
    BindToLifetime(_scoreModel->Kills().Subscribe([this](const int& kills) {
        WriteInt(kills, _countText);
        _killsText->SetText(_countText);
    }));
    BindToLifetime(_scoreModel->Timer()->Subscribe([this](const int& t) { OnTimer(t); }));
    _signalBus->Subscribe(this, &GameplayPanel::UpdateNicks);
    _signalBus->Subscribe(this, &GameplayPanel::KillEnemyPopUp);
    _signalBus->Subscribe(this, &GameplayPanel::DisablePlayer);
    _signalBus->Subscribe(this, &GameplayPanel::PositionLabels);
}

void GameplayPanel::OnTimer(int seconds) {
    WriteClockText(seconds, _clockText);
    _timerText->SetText(_clockText);
    if (seconds > 0) return;
    if (PlayerBeaten(_scores)) {
        _signalBus->Fire(Signals::OnSfxAudioPlay{Core::SfxType::WaveComplete});
        RecordClockLoss();
        StopTheGame(&GameplayPanel::AnnounceLoss);
    } else {
        _signalBus->Fire(Signals::OnSfxAudioPlay{Core::SfxType::Dead});
        StopTheGame(&GameplayPanel::AnnounceWin);
    }
}

void GameplayPanel::StopTheGame(void (GameplayPanel::*done)()) {
    Engine::Time* time = _time;
    _whenStopped = done;  // kept here, so the callback holds the screen alone
    // Tied to the screen: once the match controller has destroyed it, no result follows.
    _tweens->To([time] { return time->TimeScale(); }, [time](float v) { time->SetTimeScale(v); }, 0.0F, kStopTime)
        .SetUnscaled()
        .SetLink(gameObject())
        .OnComplete([this] { (this->*_whenStopped)(); });
}

void GameplayPanel::RecordClockLoss() {
    int leader = 0;
    for (int bot = 1; bot < kRivals; ++bot) {
        if (_scores[bot + 1] > _scores[leader + 1]) leader = bot;
    }
    Match::DeathRecap r;
    r.cause = Match::DeathRecap::Cause::Clock;
    r.killerId = leader;
    r.killerName = _rivalNames[leader];
    r.killerColor = _rivalColors[leader];
    r.killerKnives = _scores[leader + 1];
    r.playerKnives = _scores[0];
    _scoreModel->LastDeath() = r;
}

void GameplayPanel::AnnounceLoss() { _signalBus->Fire(Signals::OnGameOverSignal{true}); }

void GameplayPanel::AnnounceWin() { _signalBus->Fire<Signals::OnWaveCompleteSignal>(); }

void GameplayPanel::UpdateNicks(const Signals::OnKnviesUiUpdateSignal& e) {
    WriteInt(e.Knives, _countText);
    if (e.Id == kPlayerId) {
        _nickName = _profiler->UserData().NickName;
        ShortenNickName(_nickName);
        SetRowName(0, _nickName);
        _playerScoreText[0]->SetText(_countText);
        _playerNameImg[0]->SetColor(Engine::Color::White());
        _scores[0] = e.Knives;
    } else if (e.Id >= 0 && e.Id < kRivals) {
        const int row = e.Id + 1;
        _rivalNames[e.Id] = e.NickName;
        _rivalColors[e.Id] = e.Color;
        _nickName = e.NickName;
        ShortenNickName(_nickName);
        SetRowName(row, _nickName);
        _playerScoreText[row]->SetText(_countText);
        _playerNameImg[row]->SetColor(e.Color);
        for (std::array<MarkerGroup, kRivals>* side : {&_left, &_right, &_bottom}) {
            MarkerGroup& g = (*side)[e.Id];
            g.marker->SetColor(e.Color);
            g.arrow->SetColor(e.Color);
        }
        SetRivalCount(e.Id, _countText);
        _scores[row] = e.Knives;
        FindMaxKnives(e, 1);
    }
    UpdateTable();
}

void GameplayPanel::SetRowName(int row, const std::string& name) {
    if (_playerNameText[row]->Value() == name) return;
    _playerNameText[row]->SetText(name);
    FitName(row);
}

void GameplayPanel::FitName(int row) {
    const int place = _rowPlace[row];
    if (place < 0) return;
    Engine::Ui::Text* name = _playerNameText[row];
    const float room = kTablePlaces[place].width - _nameLeft - _nameRight;
    name->Mesh(name->Layout().GetRect());  // lays the text out now, for its width
    const float width = name->TextWidth();
    const float scale = width > room ? std::max(room / width, kMinNameScale) : 1.0F;
    if (name->Layout().LocalScale().x != scale) name->Layout().SetLocalScale({scale, 1.0F, 1.0F});
}

void GameplayPanel::SetRivalCount(int bot, const std::string& text) {
    _left[bot].text->SetText(text);
    _right[bot].text->SetText(text);
    _bottom[bot].text->SetText(text);
}

void GameplayPanel::FindMaxKnives(const Signals::OnKnviesUiUpdateSignal& e, int num) {
    if (IsMostPowerful(_scores, e.Knives, num)) _signalBus->Fire(Signals::OnMostPowerfulPlayerSignal{e.Id});
}

void GameplayPanel::UpdateTable() {
    std::array<RectKnives, kTableRows> rows{};
    RowCounts knives{};
    for (int row = 0; row < kTableRows; ++row) {
        knives[row] = ReadKnifeText(_playerScoreText[row]->Value());
        rows[row] = RectKnives{knives[row], &_playerNameImg[row]->Layout()};
    }
    const std::array<int, kTableRows> order = SortRows(knives);
    for (int place = kTableRows - 1; place >= 0; --place) SortTable(place, *rows[order[place]].rect);
}

void GameplayPanel::SortTable(int pos, Engine::Ui::RectTransform& rect) {
    if (pos < 0 || pos >= kTableRows) return;
    int row = 0;
    while (row < kTableRows && &_playerNameImg[row]->Layout() != &rect) ++row;
    if (row == kTableRows || _rowPlace[row] == pos) return;
    _rowPlace[row] = pos;
    const TablePlace& p = kTablePlaces[pos];
    Engine::Ui::RectTransform* r = &rect;
    _rowMove[row].Kill();
    _rowSize[row].Kill();
    // The rows hang from the table's centre, so their anchored and local positions agree.
    _rowMove[row] = _tweens->AnchorMove(
        rect.gameObject(), [r] { return r->AnchoredPosition(); }, [r](Engine::Vector2 v) { r->SetAnchoredPosition(v); },
        {p.x, p.y}, kRowMoveTime);
    _rowSize[row] = _tweens->SizeTo(
        rect.gameObject(), [r] { return r->SizeDelta(); }, [r](Engine::Vector2 v) { r->SetSizeDelta(v); },
        {p.width, p.height}, kRowMoveTime);
    FitName(row);
}

void GameplayPanel::KillEnemyPopUp(const Signals::OnPlayerKillSignal& e) {
    _signalBus->Fire(Signals::OnSfxAudioPlay{Core::SfxType::KillMsg});
    _killPopUp.Kill();
    Engine::Transform& box = _killTransform->transform();
    box.SetLocalPosition(kKillHidden);
    _killNick->SetText(e.NickName);
    _killNick->SetColor(e.Color);
    // Off screen between messages, the box is switched off so that the widget layer skips it.
    _killTransform->gameObject().SetActive(true);
    _killPopUp = _tweens->CreateSequence();
    _killPopUp.Append(_tweens->LocalMove(box, kKillShown, kKillInTime))
        .AppendInterval(kKillStayTime)
        .Append(_tweens->LocalMove(box, kKillHidden, kKillOutTime));
    Engine::GameObject* boxObject = &_killTransform->gameObject();
    _killPopUp.OnComplete([boxObject] { boxObject->SetActive(false); });
}

void GameplayPanel::DisablePlayer(const Signals::OnPlayerEnemyDeadSignal& e) {
    if (e.Id >= 0 && e.Id < kRivals) {
        const int row = e.Id + 1;
        _playerScoreText[row]->SetText("-1");
        Draw(_playerScoreText[row], false);
        Draw(_skulls[row], true);
        SetRivalCount(e.Id, "0");
        Engine::Ui::Image* bg = _playerNameImg[row];
        _tweens->Fade(
            bg->gameObject(), [bg] { return bg->Alpha(); }, [bg](float a) { bg->SetAlpha(a); }, kDeadRowAlpha,
            kDeadRowFadeTime);
        _dead[e.Id] = true;
        ShowGroup(e.Id, ArrowSide::None);
    }
    ++_deadPlayers;
    if (_deadPlayers >= kRivals) StopTheGame(&GameplayPanel::AnnounceWin);
}

void GameplayPanel::PositionLabels(const Signals::OnPlayerEnemyPositionSignal& e) {
    if (e.Id >= 0 && e.Id < kRivals) LocArrow(e, e.Id);
}

void GameplayPanel::LocArrow(const Signals::OnPlayerEnemyPositionSignal& e, int num) {
    const float leftX = _left[0].marker->Layout().LocalPosition().x;
    const float rightX = _right[0].marker->Layout().LocalPosition().x;
    const float bottomY = _bottom[num].marker->Layout().LocalPosition().y;
    const ArrowPlacement p = PlaceArrow(e.Position, e.Visible, leftX, rightX, bottomY);
    if (!p.change) return;
    ShowGroup(num, p.side);
    if (std::array<MarkerGroup, kRivals>* groups = Groups(p.side)) {
        Engine::Ui::RectTransform& marker = (*groups)[num].marker->Layout();
        const Engine::Vector2 place = ClearOfLowerRivals(*groups, num, p.side, p.position);
        const Engine::Vector3 to{place.x, place.y, 0.0F};
        // An unmoved pointer leaves the layout untouched, so a still screen rebuilds nothing.
        if (marker.LocalPosition() != to) marker.SetLocalPosition(to);
    }
}

Engine::Vector2 GameplayPanel::ClearOfLowerRivals(const std::array<MarkerGroup, kRivals>& groups, int num,
                                                  ArrowSide side, Engine::Vector2 place) {
    // Side pointers run along y, bottom ones along x; the rivals with lower ids keep their places.
    const bool alongX = side == ArrowSide::Bottom;
    std::array<float, kRivals> taken{};
    std::size_t count = 0;
    for (int other = 0; other < num; ++other) {
        if (!groups[other].marker->gameObject().ActiveSelf()) continue;
        const Engine::Vector3 at = groups[other].marker->Layout().LocalPosition();
        taken[count++] = alongX ? at.x : at.y;
    }
    const std::span<const float> shown(taken.data(), count);
    if (alongX) return {SeparateOnEdge(place.x, shown), place.y};
    return {place.x, SeparateOnEdge(place.y, shown)};
}

std::array<GameplayPanel::MarkerGroup, GameplayPanel::kRivals>* GameplayPanel::Groups(ArrowSide side) {
    switch (side) {
        case ArrowSide::Left:
            return &_left;
        case ArrowSide::Right:
            return &_right;
        case ArrowSide::Bottom:
            return &_bottom;
        case ArrowSide::None:
            break;
    }
    return nullptr;
}

void GameplayPanel::ShowGroup(int bot, ArrowSide side) {
    // A hidden group's object is switched off, so the widget layer skips it altogether; a dead
    // rival's pointers stay off.
    for (ArrowSide s : {ArrowSide::Left, ArrowSide::Right, ArrowSide::Bottom}) {
        Engine::GameObject& group = (*Groups(s))[bot].marker->gameObject();
        const bool on = s == side && !_dead[bot];
        if (group.ActiveSelf() != on) group.SetActive(on);
    }
}

void GameplayPanel::InitLabels() {
    for (int bot = 0; bot < kRivals; ++bot) ShowGroup(bot, ArrowSide::None);
}

}  // namespace Screens
