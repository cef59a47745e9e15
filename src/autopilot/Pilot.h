#pragma once
// The stand-in player's judgement: from what the screen shows (a View) and what it remembers
// of its own doings, what to do this frame. It plays the whole loop as a player would: the
// home screen's play button, the match, the result screen's continue or double coins, the
// advert's controls, and the menu again, until it has played its matches.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "autopilot/View.h"

namespace Autopilot {

enum class Style { Careful, Greedy, Aggressive };

// The style named careful, greedy or aggressive; empty when the name is none of them.
std::optional<Style> StyleNamed(const std::string& name);

struct Step {
    enum class Kind { Wait, Steer, Tap, Quit };
    Kind kind = Kind::Wait;
    Engine::Vector2 at;   // Steer: a screen direction of length 1; Tap: a window point
    std::string control;  // Tap: the name of the control tapped
};

class Pilot {
public:
    // `matches`: how many results it plays through before it quits at the menu; `seed`
    // draws its choices at the result screens.
    Pilot(Style style, int matches, std::uint64_t seed);

    [[nodiscard]] Step Next(const View& view, double now);
    // Where the style wants to go in the match from this view: a screen direction, or none to stand.
    [[nodiscard]] static std::optional<Engine::Vector2> Decide(const View& view, Style style);

    [[nodiscard]] int ResultsSeen() const { return _results; }

private:
    [[nodiscard]] Step OnResult(const View& view, const Engine::Ui::ShownWidget& resume, double now);
    [[nodiscard]] Step InMatch(const View& view, double now);
    // A tap on `w` once it has held the eye for a reaction time, else a wait.
    [[nodiscard]] Step TapWhenSeen(const Engine::Ui::ShownWidget& w, double now);
    [[nodiscard]] double Draw();

    Style _style;
    int _matches;
    std::mt19937_64 _random;
    int _results = 0;
    bool _onResult = false;
    bool _wantsDouble = false;
    bool _skipsVideo = false;
    double _askedAt = -1.0;  // when double coins was pressed on this result screen
    std::string _eyeOn;      // the control it is about to tap
    double _eyeSince = 0.0;
    int _lastKnives = -1;  // its ring's count a frame ago, in the match
    Engine::Vector2 _lastWay;
    double _backOffUntil = -1.0;  // after scraping an obstacle
    Engine::Vector2 _backOffWay;
    int _bumps = 0;
};

}  // namespace Autopilot
