#include "screens/ScreenPreview.h"

#include <algorithm>
#include <array>

#include "bots/PlayerEnemy.h"
#include "core/Signals.h"
#include "enemies/EnemyManager.h"
#include "match/PlayerScoreModel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"
#include "profile/ProfilerManager.h"
#include "ui/IUIManager.h"

namespace Screens {

namespace {
constexpr double kSettle = 0.8;  // the table's moves and the kill message's entry, before the freeze
constexpr int kDeadRival = 2;
// Where the living rivals are put, from the player: far left, far right and behind.
constexpr std::array<Engine::Vector3, 4> kRivalSpots{
    {{-16.0F, 0.0F, 6.0F}, {17.0F, 0.0F, 9.0F}, {0.0F, 0.0F, 0.0F}, {4.0F, 0.0F, -14.0F}}};
constexpr std::array<int, 4> kRivalKnives{9, 6, 0, 2};
constexpr int kPlayerKnives = 6;

bool Frozen(const std::string& screen) {
    return screen == "GameplayPanel" || screen == "LosePanel" || screen == "WinPanel";
}
}  // namespace

const char* const ScreenPreview::kNames[13] = {
    "GameplayPanel",       "GamePanel", "HomeScreenPanel", "LoadingPanel",  "SkinScreenPanel",   "EnterAppPanel",
    "LosePanel",           "WinPanel",  "PausePanel",      "GameOverPanel", "WaveCompletePanel", "TargetPanel",
    "ControlSettingsPanel"};

bool ScreenPreview::Knows(const std::string& name) {
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

ScreenPreviewRequest ScreenPreviewRequest::Parse(const std::string& value) {
    constexpr std::string_view kLive = ":live";
    ScreenPreviewRequest r{value, false};
    if (value.size() > kLive.size() && value.ends_with(kLive)) {
        r.Screen = value.substr(0, value.size() - kLive.size());
        r.Live = true;
    }
    for (const std::string kind : {"rival", "walker", "clock"}) {
        const std::string suffix = ":" + kind;
        if (value.size() > suffix.size() && value.ends_with(suffix)) {
            r.Screen = value.substr(0, value.size() - suffix.size());
            r.Recap = kind;
        }
    }
    return r;
}

bool ScreenPreview::Accepts(const std::string& value) {
    const ScreenPreviewRequest r = ScreenPreviewRequest::Parse(value);
    return Knows(r.Screen) && (!r.Live || r.Screen == "GameplayPanel") && (r.Recap.empty() || r.Screen == "LosePanel");
}

void ScreenPreview::Construct(Engine::SignalBus& bus, Engine::World& world, Engine::Timers& timers, Engine::Time& time,
                              Profile::ProfilerManager& profiler, Match::PlayerScoreModel& score,
                              ScreenPreviewRequest& request, UI::IUIManager& ui) {
    _ui = &ui;
    _bus = &bus;
    _world = &world;
    _timers = &timers;
    _time = &time;
    _profiler = &profiler;
    _score = &score;
    _screen = request.Screen;
    _live = request.Live;
    _recap = request.Recap;
}

void ScreenPreview::Initialize() {
    _started = _bus->Connect<Signals::OnPlayerInitiatedSignal>(
        [this](const Signals::OnPlayerInitiatedSignal&) { _timersBag.Add(_timers->After(0.0, [this] { Open(); })); });
    if (_screen == "HomeScreenPanel" && _bus->IsDeclared<Signals::OnControlSettingsSignal>()) {
        _controls = _bus->Connect<Signals::OnControlSettingsSignal>([this](const Signals::OnControlSettingsSignal&) {
            if (auto it = _openers.find("ControlSettingsPanel"); it != _openers.end()) it->second({});
        });
    }
    if (_live) return;
    Profile::UserData& user = _profiler->UserData();
    user.Coins = 1250;
    user.Level = 7;
    user.Xp = 65;
    user.NickName = "SirSlicesALot";
}

Core::ObjectArray ScreenPreview::SampleParams() const {
    const Profile::UserData& user = _profiler->UserData();
    if (_screen == "HomeScreenPanel") return {std::any(user.Coins), std::any(user.Level), std::any(user.Xp)};
    if (_screen == "LosePanel" || _screen == "WinPanel") return {std::any(user.Level)};
    return {};
}

void ScreenPreview::Open() {
    auto it = _openers.find(_screen);
    if (it == _openers.end() || _world->Find("HUD") == nullptr) return;
    // A scene without an application controller has not attached the screen manager to its HUD.
    _ui->Reinstall();
    // A scene's own match has opened its display by now; the previewed screen stands alone.
    _ui->DestroyAllItems();
    if (_screen == "SkinScreenPanel") {
        Engine::GameObject& stand = _world->CreateObject("MenuSkins");
        stand.SetTag("MenuSkins");
        if (Engine::GameObject* player = _world->FindWithTag("Player")) {
            // Above the character's name label, large enough to read from the match camera.
            stand.Transform().SetPosition(player->Transform().Position() + Engine::Vector3{0.0F, 4.5F, 0.0F});
            stand.Transform().SetLocalScale({3.0F, 3.0F, 3.0F});
        }
    }
    if (_screen == "LosePanel" || _screen == "WinPanel") {
        _score->Score()->SetValue(37);
        _score->Kills().SetValue(3);
        SampleRecap();
    }
    if (_screen == "GameplayPanel" || _screen == "GamePanel" || _screen == "PausePanel" || _screen == "GameOverPanel") {
        // The match controller's part: a fresh clock before the display opens.
        _score->ZeroTimer(90);
        _score->StartTimer();
    }
    it->second(SampleParams());
    if (_live) return;
    if (_screen == "GameplayPanel") SampleMatch();
    if (Frozen(_screen)) {
        _timersBag.Add(_timers->After(kSettle, [this] { Freeze(); }));
    }
}

void ScreenPreview::SampleRecap() {
    Match::DeathRecap r;
    if (_recap == "rival") {
        r = {Match::DeathRecap::Cause::Rival, "Timothy", Opponents::EnemyManager::BotColor(0), 0, 9, 2, 43};
    } else if (_recap == "walker") {
        r = {Match::DeathRecap::Cause::Walker, "", Engine::Color::White(), -1, 1, 3, 61};
    } else if (_recap == "clock") {
        r = {Match::DeathRecap::Cause::Clock, "Amber", Opponents::EnemyManager::BotColor(3), 3, 7, 4, 0};
    }
    _score->LastDeath() = r;
}

void ScreenPreview::SampleMatch() {
    Engine::GameObject* player = _world->FindWithTag("Player");
    for (Engine::GameObject* o : _world->FindGameObjectsWithTag("EnemyPlayer")) {
        auto* bot = o->GetComponent<Opponents::PlayerEnemy>();
        if (bot == nullptr || player == nullptr || bot->Id() < 0 || bot->Id() > 3 || bot->Id() == kDeadRival) continue;
        o->Transform().SetPosition(player->Transform().Position() + kRivalSpots[static_cast<std::size_t>(bot->Id())]);
    }
    FeedRivals();
    for (Engine::GameObject* o : _world->FindGameObjectsWithTag("EnemyPlayer")) {
        auto* bot = o->GetComponent<Opponents::PlayerEnemy>();
        if (bot == nullptr || bot->Id() != kDeadRival) continue;
        _bus->Fire(Signals::OnKnviesUiUpdateSignal{kDeadRival, 3, bot->NickName(), bot->LabelColor()});
        _bus->Fire(Signals::OnPlayerKillSignal{bot->NickName(), bot->LabelColor()});
        _bus->Fire(Signals::OnPlayerEnemyDeadSignal{kDeadRival});
    }
    _score->Kills().SetValue(1);
}

void ScreenPreview::FeedRivals() {
    _bus->Fire(Signals::OnKnviesUiUpdateSignal{100, kPlayerKnives, "", Engine::Color::White()});
    for (Engine::GameObject* o : _world->FindGameObjectsWithTag("EnemyPlayer")) {
        auto* bot = o->GetComponent<Opponents::PlayerEnemy>();
        if (bot == nullptr || bot->Id() < 0 || bot->Id() > 3 || bot->Id() == kDeadRival) continue;
        _bus->Fire(Signals::OnKnviesUiUpdateSignal{bot->Id(), kRivalKnives[static_cast<std::size_t>(bot->Id())],
                                                   bot->NickName(), bot->LabelColor()});
    }
}

void ScreenPreview::Freeze() {
    // Rings may have changed while the table settled: the sample counts once more, then still.
    if (_screen == "GameplayPanel") FeedRivals();
    _time->SetTimeScale(0.0F);
}

}  // namespace Screens
