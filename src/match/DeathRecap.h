#pragma once
// What ended the player's match, for the recap on the lose screen: a rival's ring
// (its name, colour and mark), a path-walking enemy, or the clock running out with a rival
// ahead; the knives each side held at that moment and the time left on the clock.

#include <string>

#include "platform/math/Vector.h"

namespace Match {

struct DeathRecap {
    enum class Cause { None, Rival, Walker, Clock };
    Cause cause = Cause::None;
    std::string killerName;  // the rival's name (Rival, Clock)
    Engine::Color killerColor = Engine::Color::White();
    int killerId = -1;  // the rival's index, 0 to 3, which gives its mark; -1 for none
    int killerKnives = 0;
    int playerKnives = 0;
    int secondsLeft = 0;  // on the match clock

    // Who ended the match, as rich text (the rival's name in its colour): "Timothy got you";
    // empty for None.
    [[nodiscard]] std::string Headline() const;
    // The numbers under it: both knife counts, and the time left when the player was killed.
    [[nodiscard]] std::string Details() const;
};

}  // namespace Match
