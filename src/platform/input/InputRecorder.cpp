#include "platform/input/InputRecorder.h"

#include <cstdio>
#include <sstream>

namespace Engine {
namespace {

std::string Exact(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string Exact(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

InputRecorder::InputRecorder(Input& input, const Time& time) : _input(input), _time(time) {
    _input.SetFeedListener([this](const ScriptEvent& e) {
        _events.push_back(e);
        _events.back().time = _time.RealTime();
    });
}

InputRecorder::~InputRecorder() { Stop(); }

void InputRecorder::Stop() {
    if (!_listening) return;
    _listening = false;
    _input.SetFeedListener(nullptr);
}

const char* InputRecorder::Name(ScriptEvent::Kind kind) {
    switch (kind) {
        case ScriptEvent::Kind::Down:
            return "down";
        case ScriptEvent::Kind::Move:
            return "move";
        case ScriptEvent::Kind::Up:
            return "up";
        case ScriptEvent::Kind::Back:
            return "back";
        case ScriptEvent::Kind::Text:
            return "text";
        case ScriptEvent::Kind::Press:
            return "press";
        case ScriptEvent::Kind::Pause:
            return "pause";
        case ScriptEvent::Kind::Focus:
            return "focus";
        case ScriptEvent::Kind::Quit:
            return "quit";
        case ScriptEvent::Kind::Axis:
            return "axis";
        case ScriptEvent::Kind::Action:
            return "action";
    }
    return "quit";
}

std::string InputRecorder::Line(const ScriptEvent& e) {
    std::ostringstream out;
    out << Exact(e.time) << ' ' << Name(e.kind);
    switch (e.kind) {
        case ScriptEvent::Kind::Down:
        case ScriptEvent::Kind::Move:
        case ScriptEvent::Kind::Up:
        case ScriptEvent::Kind::Axis:
            out << ' ' << Exact(e.position.x) << ' ' << Exact(e.position.y);
            break;
        case ScriptEvent::Kind::Text:
        case ScriptEvent::Kind::Press:
            out << ' ' << e.text;
            break;
        case ScriptEvent::Kind::Pause:
        case ScriptEvent::Kind::Focus:
            out << (e.flag ? " on" : " off");
            break;
        default:
            break;
    }
    return out.str();
}

std::string InputRecorder::ScriptText() const {
    std::string out;
    for (const ScriptEvent& e : _events) out += Line(e) + "\n";
    return out;
}

}  // namespace Engine
