// The stored control settings text: whatever the store holds, loading gives settings within
// their range, loaded settings save and load back unchanged, and the profile's entry beside
// them is left as it was.

#include <cstdlib>

#include "platform/store/KeyValueStore.h"
#include "profile/ControlSettingsManager.h"
#include "profile/Profiler.h"
#include "tests/fuzz/FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto store = Engine::KeyValueStore::InMemory();
    const std::string profileKey = Profile::Profiler::Key("UserData");
    store->SetString(profileKey, "{\"Coins\":7}");
    store->SetString(Profile::Profiler::Key(Profile::ControlSettingsManager::kKey), Fuzz::Text(data, size));
    Profile::ControlSettingsManager first;
    first.Construct(*store);
    first.Initialize();
    const Profile::ControlSettings loaded = first.Settings();
    if (loaded.JoystickThreshold < Profile::ControlSettings::kMinJoystickThreshold ||
        loaded.JoystickThreshold > Profile::ControlSettings::kMaxJoystickThreshold) {
        std::abort();
    }
    first.Save();
    Profile::ControlSettingsManager second;
    second.Construct(*store);
    second.Initialize();
    if (second.Settings() != loaded) std::abort();
    if (store->GetString(profileKey) != "{\"Coins\":7}") std::abort();
    return 0;
}
