#pragma once
// One match as the designer's log keeps it: the fighters (the player and the four rival
// bots with their temperaments), every kill with where it happened and the knives each side
// held, the knives each fighter held every second, the changes of leader, how often each bot
// fled, and how the match ended. It is filled from outside (MatchLogger watches the game)
// and knows nothing of the scene, so that its rules can be checked on their own.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/JsonValue.h"

namespace MatchLog {

// Fighters by slot: the four bots by their index, then the player.
inline constexpr int kBots = 4;
inline constexpr int kFighters = kBots + 1;
inline constexpr int kPlayerSlot = kBots;
// The log's name for a slot ("bot0" to "bot3", "player"), and for a path-walker.
std::string FighterKey(int slot);
inline constexpr const char* kWalkerKey = "walker";

struct BotInfo {
    std::string Name;
    std::vector<std::pair<std::string, float>> Temperament;
};

// What one frame of the match shows: the knives each fighter holds (dead ones hold none),
// who is alive, and which bots see a threat (and so run from it).
struct FrameView {
    std::array<int, kFighters> Knives{};
    std::array<bool, kFighters> Alive{};
    std::array<bool, kBots> Threatened{};
};

struct KillEvent {
    double Time = 0.0;   // seconds since the match began
    std::string Killer;  // a fighter's key or "walker"
    std::string Victim;  // a fighter's key or "walker"
    float X = 0.0F;      // where the victim died, on the arena's ground
    float Z = 0.0F;
    int KillerKnives = 0;  // as the blow landed
    int VictimKnives = 0;
    int SecondsLeft = 0;  // on the match clock
};

class MatchRecord {
public:
    MatchRecord(std::array<BotInfo, kBots> bots, std::string playerName);

    // A frame at `time` seconds since the start: samples every whole second passed, follows
    // the leader and counts each bot's flights (a threat seen where none was).
    void Observe(double time, const FrameView& view);
    void Kill(KillEvent kill);
    // The match result as the game announced it; the frame is the last one of the match.
    void End(double time, bool won, const FrameView& view);
    // What the match paid: its score and the coins and experience the profile gained.
    void Paid(int score, int coins, int experience);
    // The arena's walkable ground as the match found it (the props move from match to match).
    void SetGround(Engine::JsonValue ground) { _ground = std::move(ground); }

    [[nodiscard]] bool Ended() const { return _ended; }
    // The fighter leading the table: the first to hold more knives than every other, then
    // whoever holds more than the leader (on a tie, the player first, then the bots by index);
    // -1 before anyone is ahead.
    [[nodiscard]] int Leader() const { return _leader; }
    [[nodiscard]] const std::vector<KillEvent>& Kills() const { return _kills; }
    [[nodiscard]] const std::array<std::vector<int>, kFighters>& KnivesPerSecond() const { return _perSecond; }
    [[nodiscard]] const std::array<int, kBots>& Flees() const { return _flees; }
    // "time up", "all rivals dead" or "player killed"; empty before the end.
    [[nodiscard]] const std::string& HowEnded() const { return _howEnded; }

    [[nodiscard]] Engine::JsonValue Json() const;

private:
    void FollowLeader(double time, const FrameView& view);

    std::array<BotInfo, kBots> _bots;
    std::string _playerName;
    std::array<std::vector<int>, kFighters> _perSecond;
    std::array<int, kBots> _flees{};
    std::array<bool, kBots> _threatened{};
    std::vector<KillEvent> _kills;
    std::vector<std::pair<double, int>> _leaderChanges;
    std::array<int, kFighters> _finalKnives{};
    int _leader = -1;
    int _winner = -1;
    bool _ended = false;
    bool _won = false;
    std::string _howEnded;
    double _duration = 0.0;
    int _score = 0;
    int _coins = 0;
    int _experience = 0;
    Engine::JsonValue _ground;
};

}  // namespace MatchLog
