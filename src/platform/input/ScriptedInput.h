#pragma once
// Timed inputs for headless runs and tests. One command per line; `#` starts a comment:
//   <seconds> down <x> <y>      a finger touches at (x, y) pixels, origin bottom-left
//   <seconds> move <x> <y>      the finger moves
//   <seconds> up <x> <y>        the finger lifts
//   <seconds> axis <x> <y>      the keys' or stick's walk direction from now on
//   <seconds> action            the action key (Space, a controller's A)
//   <seconds> back              the back key
//   <seconds> text <words...>   typed text (the rest of the line)
//   <seconds> press <path>      presses the widget at that path under the HUD
//   <seconds> pause on|off      the system pauses or resumes the application
//   <seconds> focus on|off      the application gains or loses focus
//   <seconds> quit              the application is asked to quit
// Times are seconds of real time since start and must not decrease.

#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace Engine {

class ScriptedInput final : public IInputSource {
public:
    explicit ScriptedInput(std::vector<ScriptEvent> events) : _events(std::move(events)) {}
    // Throws AssetError naming the file and line on a malformed line.
    static std::vector<ScriptEvent> Parse(const std::string& text, const std::string& nameForErrors);
    static std::vector<ScriptEvent> ParseFile(const std::string& path);

    void Poll(Input& input, double realTime) override;
    [[nodiscard]] bool Finished() const { return _next >= _events.size(); }

private:
    std::vector<ScriptEvent> _events;
    std::size_t _next = 0;
};

}  // namespace Engine
