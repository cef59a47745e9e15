#pragma once
// A JSON picture of a run: every loaded scene's object tree (names, tags, layers, active
// flags, positions), the clocks and the time scale, plus sections that the game adds
// (each a JSON text). Numbers are rounded to four decimals (sections' numbers too) so that
// equal runs give equal files; a number that is not finite is written as null.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace Engine {

class StateDump {
public:
    using Section = std::function<std::string()>;
    void AddSection(std::string name, Section producer) {
        _sections.emplace_back(std::move(name), std::move(producer));
    }
    [[nodiscard]] std::string Write(const World& world, const Time& time) const;
    // Writes the whole file or nothing (a temporary file renamed over `path`); false with
    // `error` set when it cannot be written.
    bool WriteFile(const std::string& path, const World& world, const Time& time, std::string& error) const;

    // Small helpers for sections written by hand.
    static std::string Quote(std::string_view text);
    // A number rounded as the dump rounds it, or null when it is not finite.
    static std::string Number(double v);
    static std::string Vector(Vector3 v);

private:
    std::vector<std::pair<std::string, Section>> _sections;
};

}  // namespace Engine
