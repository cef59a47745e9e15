#include "matchlog/MatchLogger.h"

#include <algorithm>
#include <cmath>

#include "bots/PlayerEnemy.h"
#include "core/Signals.h"
#include "core/Tags.h"
#include "match/PlayerScoreModel.h"
#include "platform/bt/BehaviourTree.h"
#include "platform/di/Container.h"
#include "platform/loading/SceneManager.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "player/IRingCharacter.h"
#include "player/KnifeRing.h"
#include "profile/ProfilerManager.h"

namespace MatchLog {

namespace {

constexpr float kLevelExperience = 100.0F;  // experience that makes a level

int KnivesOf(const Player::IRingCharacter& c) { return static_cast<int>(c.Ring().GetKnivesList().size()); }

bool SeesThreat(const Opponents::PlayerEnemy& bot) {
    const Engine::BehaviourTree* tree = bot.Tree();
    if (tree == nullptr) return false;
    const Engine::BlackboardKey key = tree->Variables().Find("HasThreat");
    return key.Valid() && tree->Variables().GetBool(key);
}

}  // namespace

MatchLogger::MatchLogger(Engine::World& world, const Engine::Time& time, Engine::SceneManager& scenes,
                         Engine::Container& appScope, const Engine::NavigationSystem* navigation)
    : _world(world), _time(time), _scenes(scenes), _app(appScope), _navigation(navigation) {
    // The knives report a kill only where it is declared: here, on the bus of the whole run.
    auto& bus = _app.Resolve<Engine::SignalBus>();
    bus.DeclareSignal<Signals::OnCharacterKilledSignal>();
    _kills =
        bus.Connect<Signals::OnCharacterKilledSignal>([this](const Signals::OnCharacterKilledSignal& e) { Killed(e); });
    _sceneLoads = _scenes.SceneLoaded().Subscribe([this](const std::string&) { HearScene(); });
}

MatchLogger::~MatchLogger() { _sceneLoads.Dispose(); }

void MatchLogger::HearScene() {
    _matchSignals.clear();
    std::vector<Engine::SignalBus*> heard;
    for (Engine::SceneInfo* scene : _scenes.LoadedScenes()) {
        Engine::Container* scope = _scenes.ScopeOf(*scene);
        auto* bus = scope != nullptr ? scope->TryResolve<Engine::SignalBus>() : nullptr;
        if (bus == nullptr || std::ranges::find(heard, bus) != heard.end()) continue;
        if (!bus->IsDeclared<Signals::OnPlayerInitiatedSignal>()) continue;
        heard.push_back(bus);
        _matchSignals.push_back(bus->Connect<Signals::OnPlayerInitiatedSignal>(
            [this](const Signals::OnPlayerInitiatedSignal&) { Begin(); }));
        // The in-game display announces a loss at time up with OnGameOverSignal too.
        _matchSignals.push_back(
            bus->Connect<Signals::OnGameOverSignal>([this](const Signals::OnGameOverSignal&) { End(false); }));
        _matchSignals.push_back(
            bus->Connect<Signals::OnWaveCompleteSignal>([this](const Signals::OnWaveCompleteSignal&) { End(true); }));
    }
}

double MatchLogger::MatchTime() const { return _time.GameTime() - _start; }

int MatchLogger::ProfileCoins() const {
    auto* profile = _app.TryResolve<Profile::ProfilerManager>();
    return profile != nullptr ? profile->UserData().Coins : 0;
}

int MatchLogger::ProfileExperience() const {
    auto* profile = _app.TryResolve<Profile::ProfilerManager>();
    if (profile == nullptr) return 0;
    return static_cast<int>(kLevelExperience) * profile->UserData().Level + profile->UserData().Xp;
}

void MatchLogger::Begin() {
    _start = _time.GameTime();
    _coinsAtStart = ProfileCoins();
    _experienceAtStart = ProfileExperience();
    std::array<BotInfo, kBots> bots;
    for (Engine::GameObject* o : _world.FindGameObjectsWithTag("EnemyPlayer")) {
        const auto* bot = o->GetComponent<Opponents::PlayerEnemy>();
        if (bot == nullptr || bot->Id() < 0 || bot->Id() >= kBots) continue;
        bots[bot->Id()] = BotInfo{bot->NickName(), bot->Temperament()};
    }
    auto* profile = _app.TryResolve<Profile::ProfilerManager>();
    _matches.emplace_back(std::move(bots), profile != nullptr ? profile->UserData().NickName : "");
    _matches.back().SetGround(MapGround());
}

void MatchLogger::End(bool won) {
    if (_matches.empty() || _matches.back().Ended()) return;
    _matches.back().End(MatchTime(), won, View());
}

void MatchLogger::Observe() {
    if (_matches.empty()) return;
    MatchRecord& match = _matches.back();
    if (!match.Ended()) {
        match.Observe(MatchTime(), View());
        return;
    }
    // The result's coins arrive when the player leaves the result screen; until the next
    // match the record follows what the profile has gained.
    auto* score = _app.TryResolve<Match::PlayerScoreModel>();
    match.Paid(score != nullptr ? score->Score()->Value() : 0, ProfileCoins() - _coinsAtStart,
               ProfileExperience() - _experienceAtStart);
}

FrameView MatchLogger::View() const {
    FrameView v;
    if (Engine::GameObject* p = _world.FindWithTag("Player")) {
        if (const auto* c = p->GetComponent<Player::IRingCharacter>()) {
            v.Alive[kPlayerSlot] = c->Alive();
            v.Knives[kPlayerSlot] = KnivesOf(*c);
        }
    }
    for (Engine::GameObject* o : _world.FindGameObjectsWithTag("EnemyPlayer")) {
        const auto* bot = o->GetComponent<Opponents::PlayerEnemy>();
        if (bot == nullptr || bot->Id() < 0 || bot->Id() >= kBots) continue;
        v.Alive[bot->Id()] = bot->Alive();
        v.Knives[bot->Id()] = bot->KnivesHeld();
        v.Threatened[bot->Id()] = SeesThreat(*bot);
    }
    return v;
}

std::string MatchLogger::KeyOf(const Engine::GameObject* o) const {
    if (o == nullptr) return kWalkerKey;
    if (o->CompareTag(Core::Tags::Player)) return FighterKey(kPlayerSlot);
    if (const auto* bot = o->GetComponent<Opponents::PlayerEnemy>()) return FighterKey(bot->Id());
    return kWalkerKey;
}

void MatchLogger::Killed(const Signals::OnCharacterKilledSignal& e) {
    if (_matches.empty() || _matches.back().Ended() || e.Victim == nullptr) return;
    KillEvent k;
    k.Time = MatchTime();
    k.Killer = KeyOf(e.Killer);
    k.Victim = KeyOf(e.Victim);
    const Engine::Vector3 at = e.Victim->Transform().Position();
    k.X = at.x;
    k.Z = at.z;
    k.KillerKnives = e.KillerKnives;
    k.VictimKnives = e.VictimKnives;
    auto* score = _app.TryResolve<Match::PlayerScoreModel>();
    k.SecondsLeft = score != nullptr ? score->Timer()->Value() : 0;
    _matches.back().Kill(std::move(k));
}

Engine::JsonValue MatchLogger::MapGround() const {
    Engine::JsonValue ground = nullptr;
    if (_navigation != nullptr && _navigation->HasMesh()) {
        const int cells = static_cast<int>(2.0F * kGridHalfWidth / kGridCell);
        std::vector<std::string> rows(static_cast<std::size_t>(cells),
                                      std::string(static_cast<std::size_t>(cells), '0'));
        int minCol = cells, maxCol = -1, minRow = cells, maxRow = -1;
        for (int row = 0; row < cells; ++row) {
            for (int col = 0; col < cells; ++col) {
                const Engine::Vector3 at{-kGridHalfWidth + (static_cast<float>(col) + 0.5F) * kGridCell, 0.0F,
                                         -kGridHalfWidth + (static_cast<float>(row) + 0.5F) * kGridCell};
                Engine::Vector3 on;
                if (!_navigation->SamplePosition(at, kGridCell, on)) continue;
                if (std::abs(on.x - at.x) > kGridCell * 0.5F || std::abs(on.z - at.z) > kGridCell * 0.5F) continue;
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = '1';
                minCol = std::min(minCol, col);
                maxCol = std::max(maxCol, col);
                minRow = std::min(minRow, row);
                maxRow = std::max(maxRow, row);
            }
        }
        if (maxCol >= 0) {
            ground = Engine::JsonValue::MakeObject();
            ground.Set("cell", static_cast<double>(kGridCell));
            ground.Set("x0", static_cast<double>(-kGridHalfWidth + static_cast<float>(minCol) * kGridCell));
            ground.Set("z0", static_cast<double>(-kGridHalfWidth + static_cast<float>(minRow) * kGridCell));
            Engine::JsonValue walkable = Engine::JsonValue::MakeArray();
            const auto first = static_cast<std::size_t>(minCol);
            const std::size_t width = static_cast<std::size_t>(maxCol) - first + 1;
            for (int row = minRow; row <= maxRow; ++row) {
                walkable.Push(rows[static_cast<std::size_t>(row)].substr(first, width));
            }
            ground.Set("walkable", std::move(walkable));
        }
    }
    return ground;
}

Engine::JsonValue MatchLogger::Json() const {
    Engine::JsonValue log = Engine::JsonValue::MakeObject();
    Engine::JsonValue matches = Engine::JsonValue::MakeArray();
    for (const MatchRecord& m : _matches) matches.Push(m.Json());
    log.Set("matches", std::move(matches));
    return log;
}

}  // namespace MatchLog
