#include "match/DeathRecap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Match {

namespace {

std::string Hex(Engine::Color c) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// The name in its colour; a '<' in a name would open a tag, so it never reaches the text, and
// blanks round it would push the line off centre.
std::string ColouredName(const std::string& name, Engine::Color c) {
    std::string plain = name;
    std::erase(plain, '<');
    const std::size_t first = plain.find_first_not_of(' ');
    plain = first == std::string::npos ? std::string() : plain.substr(first, plain.find_last_not_of(' ') - first + 1);
    if (plain.empty()) plain = "A rival";
    return "<color=" + Hex(c) + ">" + plain + "</color>";
}

std::string Knives(int n) { return std::to_string(n) + (n == 1 ? " knife" : " knives"); }

std::string Clock(int seconds) {
    const int s = std::max(0, seconds);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

}  // namespace

std::string DeathRecap::Headline() const {
    switch (cause) {
        case Cause::None:
            return {};
        case Cause::Rival:
            return ColouredName(killerName, killerColor) + " got you";
        case Cause::Walker:
            return "A wandering enemy got you";
        case Cause::Clock:
            return "Time ran out, " + ColouredName(killerName, killerColor) + " ahead";
    }
    return {};
}

std::string DeathRecap::Details() const {
    if (cause == Cause::None) return {};
    std::string line = Knives(killerKnives) + " to your " + std::to_string(playerKnives);
    if (cause != Cause::Clock) line += ", " + Clock(secondsLeft) + " left";
    return line;
}

}  // namespace Match
