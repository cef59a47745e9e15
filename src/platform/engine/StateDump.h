#pragma once
// A JSON picture of a run: every loaded scene's object tree (names, tags, layers, active
// flags, positions), the clocks and the time scale, plus sections that the game adds
// (each a JSON text). Numbers are rounded so that equal runs give equal files.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // Fails (returns false) when the file cannot be written.
    bool WriteFile(const std::string& path, const World& world, const Time& time) const;

    // Small helpers for sections written by hand.
    static std::string Quote(std::string_view text);

private:
    std::vector<std::pair<std::string, Section>> _sections;
};

}  // namespace Engine
