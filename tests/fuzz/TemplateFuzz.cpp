// Template files: any text either loads as a template that can be instantiated or is
// refused with an AssetError naming the file.

#include "platform/base/Errors.h"
#include "tests/fuzz/FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::TemplateLibrary& templates = Fuzz::Game().GetRuntime().Templates();
    try {
        templates.AddFromText("FuzzInput", Fuzz::Text(data, size));
        templates.CheckInstantiable(*templates.Get("FuzzInput"), "FuzzInput");
    } catch (const Engine::AssetError&) {
    }
    return 0;
}
