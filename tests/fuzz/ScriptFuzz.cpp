// Input script files: any text either parses into timed inputs that play without fault, or
// is refused with an AssetError naming the file and line.

#include "platform/base/Errors.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "tests/fuzz/FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Engine::ScriptEvent> events;
    try {
        events = Engine::ScriptedInput::Parse(Fuzz::Text(data, size), "fuzz.txt");
    } catch (const Engine::AssetError&) {
        return 0;
    }
    Engine::ScriptedInput script(std::move(events));
    Engine::Input input;
    for (double t = 0.0; t < 8.0 && !script.Finished(); t += 0.5) {
        input.BeginFrame();
        script.Poll(input, t);
    }
    return 0;
}
