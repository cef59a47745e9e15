// Behaviour-tree files: any text either parses into a tree that runs, or is refused with an
// AssetError naming the file and line.

#include "platform/base/Errors.h"
#include "platform/bt/BtNodeRegistry.h"
#include "platform/bt/BtTreeInstance.h"
#include "platform/bt/BtTreeParser.h"
#include "tests/fuzz/FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Engine::BtNodeRegistry nodes;
    std::shared_ptr<const Engine::BtTree> tree;
    try {
        tree = Engine::BtTreeParser(nodes).ParseText(Fuzz::Text(data, size), "fuzz.xml");
    } catch (const Engine::AssetError&) {
        return 0;
    }
    Engine::BtTreeInstance run(tree, nullptr);
    for (int i = 0; i < 16; ++i) run.Tick(0.25F);
    run.Halt();
    return 0;
}
