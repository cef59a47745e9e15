#pragma once
// Writes down every input fed to Input, stamped with the frame's real time, as lines that
// ScriptedInput plays back (the first finger's touches; other fingers are left out).

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace Engine {

class InputRecorder {
public:
    InputRecorder(Input& input, const Time& time);
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder();

    // Stops listening; what was heard stays.
    void Stop();
    [[nodiscard]] const std::vector<ScriptEvent>& Events() const { return _events; }
    // The events as script lines, each time and position written so that it reads back exactly.
    [[nodiscard]] std::string ScriptText() const;
    [[nodiscard]] static std::string Line(const ScriptEvent& e);
    // The script's word for an input: "down", "press", ...
    [[nodiscard]] static const char* Name(ScriptEvent::Kind kind);

private:
    Input& _input;
    const Time& _time;
    std::vector<ScriptEvent> _events;
    bool _listening = true;
};

}  // namespace Engine
