#include "platform/input/ScriptedInput.h"

#include <fstream>
#include <sstream>

#include "platform/base/Errors.h"

namespace Engine {

std::vector<ScriptEvent> ScriptedInput::Parse(const std::string& text, const std::string& nameForErrors) {
    std::vector<ScriptEvent> events;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    double last = 0.0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        ScriptEvent e;
        std::string cmd;
        if (!(in >> e.time)) {
            std::string rest;
            if (std::istringstream(line) >> rest) {
                throw AssetError(nameForErrors + ": line " + std::to_string(lineNo) + ": expected a time in seconds");
            }
            continue;  // blank line
        }
        auto fail = [&](const std::string& what) {
            throw AssetError(nameForErrors + ": line " + std::to_string(lineNo) + ": " + what);
        };
        if (e.time < last) fail("times must not decrease");
        if (!(in >> cmd)) fail("expected a command after the time");
        last = e.time;
        if (cmd == "axis") {
            e.kind = ScriptEvent::Kind::Axis;
            if (!(in >> e.position.x >> e.position.y)) fail("'axis' needs x and y");
        } else if (cmd == "action") {
            e.kind = ScriptEvent::Kind::Action;
        } else if (cmd == "down" || cmd == "move" || cmd == "up") {
            e.kind = cmd == "down"   ? ScriptEvent::Kind::Down
                     : cmd == "move" ? ScriptEvent::Kind::Move
                                     : ScriptEvent::Kind::Up;
            if (!(in >> e.position.x >> e.position.y)) fail("'" + cmd + "' needs x and y in pixels");
        } else if (cmd == "back") {
            e.kind = ScriptEvent::Kind::Back;
        } else if (cmd == "quit") {
            e.kind = ScriptEvent::Kind::Quit;
        } else if (cmd == "text" || cmd == "press") {
            e.kind = cmd == "text" ? ScriptEvent::Kind::Text : ScriptEvent::Kind::Press;
            std::getline(in >> std::ws, e.text);
            if (e.text.empty()) fail("'" + cmd + "' needs an argument");
            if (e.kind == ScriptEvent::Kind::Press) {
                while (!e.text.empty() && (e.text.back() == ' ' || e.text.back() == '\r')) e.text.pop_back();
            }
        } else if (cmd == "pause" || cmd == "focus") {
            e.kind = cmd == "pause" ? ScriptEvent::Kind::Pause : ScriptEvent::Kind::Focus;
            std::string v;
            in >> v;
            if (v != "on" && v != "off") fail("'" + cmd + "' needs on or off");
            e.flag = v == "on";
        } else {
            fail("unknown command '" + cmd + "'");
        }
        std::string extra;
        if (e.kind != ScriptEvent::Kind::Text && e.kind != ScriptEvent::Kind::Press && (in >> extra)) {
            fail("unexpected '" + extra + "'");
        }
        events.push_back(std::move(e));
    }
    return events;
}

std::vector<ScriptEvent> ScriptedInput::ParseFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw AssetError(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

void ScriptedInput::Poll(Input& input, double realTime) {
    constexpr double kSlack = 1e-9;
    while (_next < _events.size() && _events[_next].time <= realTime + kSlack) {
        const ScriptEvent& e = _events[_next++];
        switch (e.kind) {
            case ScriptEvent::Kind::Down:
                input.TouchDown(e.position);
                break;
            case ScriptEvent::Kind::Move:
                input.TouchMove(e.position);
                break;
            case ScriptEvent::Kind::Up:
                input.TouchUp(e.position);
                break;
            case ScriptEvent::Kind::Back:
                input.PressBack();
                break;
            case ScriptEvent::Kind::Text:
                input.AddText(e.text);
                break;
            case ScriptEvent::Kind::Press:
                input.PressWidget(e.text);
                break;
            case ScriptEvent::Kind::Pause:
                input.Pause(e.flag);
                break;
            case ScriptEvent::Kind::Focus:
                input.Focus(e.flag);
                break;
            case ScriptEvent::Kind::Quit:
                input.Quit();
                break;
            case ScriptEvent::Kind::Axis:
                input.SetMoveAxis(e.position);
                break;
            case ScriptEvent::Kind::Action:
                input.PressAction();
                break;
        }
    }
}

}  // namespace Engine
