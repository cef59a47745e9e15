// The stored profile text: whatever the store holds, loading gives a profile (a fresh one
// for unreadable text), and a loaded profile saves and loads back unchanged.

#include <cstdlib>

#include "platform/sdk/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "profile/ProfilerManager.h"
#include "tests/fuzz/FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Haptics::SetOverride(true);
    auto store = Engine::KeyValueStore::InMemory();
    store->SetString(Profile::Profiler::Key("UserData"), Fuzz::Text(data, size));
    Profile::ProfilerManager first;
    first.Construct(*store);
    first.Initialize();
    const std::string loaded = Profile::ToJson(first.UserData()).Dump();
    first.Save();
    Profile::ProfilerManager second;
    second.Construct(*store);
    second.Initialize();
    if (Profile::ToJson(second.UserData()).Dump() != loaded) std::abort();
    return 0;
}
