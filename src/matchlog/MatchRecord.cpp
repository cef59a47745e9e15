#include "matchlog/MatchRecord.h"

#include <cmath>
#include <map>

namespace MatchLog {

namespace {

using Engine::JsonValue;

JsonValue Rounded(double v, double step) { return std::round(v / step) * step; }

JsonValue KeyOrNull(int slot) { return slot < 0 ? JsonValue(nullptr) : JsonValue(FighterKey(slot)); }

// The living fighter holding the most knives among the slots [from, to); -1 for none.
int Strongest(const FrameView& view, int from, int to) {
    int best = -1;
    for (int slot = from; slot < to; ++slot) {
        if (!view.Alive[slot]) continue;
        if (best < 0 || view.Knives[slot] > view.Knives[best]) best = slot;
    }
    return best;
}

// Slots in the order a tie is settled: the player first, then the bots by index.
constexpr std::array<int, kFighters> kTieOrder{kPlayerSlot, 0, 1, 2, 3};

}  // namespace

std::string FighterKey(int slot) { return slot == kPlayerSlot ? "player" : "bot" + std::to_string(slot); }

MatchRecord::MatchRecord(std::array<BotInfo, kBots> bots, std::string playerName)
    : _bots(std::move(bots)), _playerName(std::move(playerName)) {}

void MatchRecord::Observe(double time, const FrameView& view) {
    if (_ended) return;
    // The sample of second s is the first frame at or after it.
    while (static_cast<double>(_perSecond[0].size()) <= time + 1e-9) {
        for (int slot = 0; slot < kFighters; ++slot)
            _perSecond[slot].push_back(view.Alive[slot] ? view.Knives[slot] : 0);
    }
    for (int bot = 0; bot < kBots; ++bot) {
        const bool threatened = view.Alive[bot] && view.Threatened[bot];
        if (threatened && !_threatened[bot]) ++_flees[bot];
        _threatened[bot] = threatened;
    }
    FollowLeader(time, view);
}

void MatchRecord::FollowLeader(double time, const FrameView& view) {
    int top = -1;
    for (int slot : kTieOrder) {
        if (view.Alive[slot] && (top < 0 || view.Knives[slot] > view.Knives[top])) top = slot;
    }
    if (top < 0) return;
    // The leader keeps the lead while it holds as many knives as the strongest; the first
    // leader is the first fighter ahead of all the others.
    if (_leader >= 0 && view.Alive[_leader] && view.Knives[_leader] == view.Knives[top]) return;
    if (_leader < 0) {
        for (int slot = 0; slot < kFighters; ++slot) {
            if (slot != top && view.Alive[slot] && view.Knives[slot] == view.Knives[top]) return;
        }
    }
    _leader = top;
    _leaderChanges.emplace_back(time, top);
}

void MatchRecord::Kill(KillEvent kill) {
    if (!_ended) _kills.push_back(std::move(kill));
}

void MatchRecord::End(double time, bool won, const FrameView& view) {
    if (_ended) return;
    Observe(time, view);
    _ended = true;
    _won = won;
    _duration = time;
    for (int slot = 0; slot < kFighters; ++slot) _finalKnives[slot] = view.Alive[slot] ? view.Knives[slot] : 0;
    if (!view.Alive[kPlayerSlot]) {
        _howEnded = "player killed";
    } else if (Strongest(view, 0, kBots) < 0) {
        _howEnded = "all rivals dead";
    } else {
        _howEnded = "time up";
    }
    _winner = won ? kPlayerSlot : Strongest(view, 0, kBots);
}

void MatchRecord::Paid(int score, int coins, int experience) {
    _score = score;
    _coins = coins;
    _experience = experience;
}

JsonValue MatchRecord::Json() const {
    JsonValue m = JsonValue::MakeObject();
    m.Set("result", _ended ? JsonValue(_won ? "win" : "lose") : JsonValue(nullptr));
    m.Set("ended", _ended ? JsonValue(_howEnded) : JsonValue(nullptr));
    m.Set("duration", Rounded(_duration, 0.001));
    m.Set("winner", KeyOrNull(_winner));

    JsonValue fighters = JsonValue::MakeArray();
    for (int slot : kTieOrder) {
        JsonValue f = JsonValue::MakeObject();
        f.Set("key", FighterKey(slot));
        f.Set("name", slot == kPlayerSlot ? _playerName : _bots[slot].Name);
        if (slot != kPlayerSlot) {
            JsonValue t = JsonValue::MakeObject();
            for (const auto& [name, value] : _bots[slot].Temperament) t.Set(name, Rounded(value, 0.0001));
            f.Set("temperament", std::move(t));
            f.Set("flees", _flees[slot]);
        }
        f.Set("finalKnives", _finalKnives[slot]);
        JsonValue samples = JsonValue::MakeArray();
        for (int k : _perSecond[slot]) samples.Push(k);
        f.Set("knivesPerSecond", std::move(samples));
        fighters.Push(std::move(f));
    }
    m.Set("fighters", std::move(fighters));

    JsonValue kills = JsonValue::MakeArray();
    std::map<std::string, int> walkers;
    for (const KillEvent& k : _kills) {
        JsonValue e = JsonValue::MakeObject();
        e.Set("t", Rounded(k.Time, 0.001));
        e.Set("killer", k.Killer);
        e.Set("victim", k.Victim);
        e.Set("x", Rounded(k.X, 0.01));
        e.Set("z", Rounded(k.Z, 0.01));
        e.Set("killerKnives", k.KillerKnives);
        e.Set("victimKnives", k.VictimKnives);
        e.Set("secondsLeft", k.SecondsLeft);
        kills.Push(std::move(e));
        if (k.Victim == kWalkerKey) ++walkers[k.Killer];
    }
    m.Set("kills", std::move(kills));
    JsonValue walkersKilled = JsonValue::MakeObject();
    for (const auto& [killer, n] : walkers) walkersKilled.Set(killer, n);
    m.Set("walkersKilled", std::move(walkersKilled));

    JsonValue killedBy = nullptr;
    for (const KillEvent& k : _kills) {
        if (k.Victim != FighterKey(kPlayerSlot)) continue;
        killedBy = JsonValue::MakeObject();
        killedBy.Set("killer", k.Killer);
        killedBy.Set("killerKnives", k.KillerKnives);
        killedBy.Set("playerKnives", k.VictimKnives);
    }
    m.Set("playerKilledBy", std::move(killedBy));

    JsonValue leaders = JsonValue::MakeArray();
    for (const auto& [time, slot] : _leaderChanges) {
        JsonValue c = JsonValue::MakeObject();
        c.Set("t", Rounded(time, 0.001));
        c.Set("leader", FighterKey(slot));
        leaders.Push(std::move(c));
    }
    m.Set("leaderChanges", std::move(leaders));
    m.Set("score", _score);
    m.Set("coins", _coins);
    m.Set("experience", _experience);
    m.Set("ground", _ground);
    return m;
}

}  // namespace MatchLog
