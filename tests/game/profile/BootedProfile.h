#pragma once
// What the profile tests stand on: a device with haptics and a quiet, captured log for the
// test's length, and the application scope's stored records loaded at start as the game
// loads them.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Log.h"
#include "platform/di/Container.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "profile/ControlSettingsManager.h"
#include "profile/ProfilerManager.h"

namespace ProfileTesting {

struct HapticsAndCapturedLog {
    HapticsAndCapturedLog() {
        Engine::Haptics::SetOverride(true);
        Engine::Log::SetQuiet(true);
        Engine::Log::BeginCapture();
    }
    ~HapticsAndCapturedLog() {
        Engine::Log::EndCapture();
        Engine::Log::SetQuiet(false);
        Engine::Haptics::SetOverride(std::nullopt);
    }
    HapticsAndCapturedLog(const HapticsAndCapturedLog&) = delete;
    HapticsAndCapturedLog& operator=(const HapticsAndCapturedLog&) = delete;
    // What was logged since the last call (or the start), capturing on.
    static std::string Take() {
        std::string text = Engine::Log::EndCapture();
        Engine::Log::BeginCapture();
        return text;
    }
};

// The profile and the control settings of the store at `path`, from the container,
// initialised at start.
struct Booted {
    explicit Booted(const std::string& path) : store(Engine::KeyValueStore::Open(path)) {
        scope.BindInstance(*store);
        scope.Bind<Profile::ProfilerManager>();
        scope.Bind<Profile::ControlSettingsManager>();
        scope.Start();
    }
    Profile::ProfilerManager& Manager() { return scope.Resolve<Profile::ProfilerManager>(); }
    Profile::ControlSettingsManager& Controls() { return scope.Resolve<Profile::ControlSettingsManager>(); }
    std::unique_ptr<Engine::KeyValueStore> store;
    Engine::Container scope{"application"};
};

}  // namespace ProfileTesting
