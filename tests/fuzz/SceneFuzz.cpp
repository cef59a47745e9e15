// Scene files: any text either loads as a scene or is refused with an AssetError naming
// the file.

#include "platform/base/Errors.h"
#include "tests/fuzz/FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Runtime& runtime = Fuzz::Game().GetRuntime();
    try {
        runtime.Scenes().AddSceneFromText("FuzzScene", Fuzz::Text(data, size));
    } catch (const Engine::AssetError&) {
    }
    return 0;
}
