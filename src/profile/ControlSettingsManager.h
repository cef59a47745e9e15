#pragma once
// The player's control settings, loaded when the application starts; a change applies at once
// and is written when its caller saves (a write to the device takes milliseconds, too long for
// every step of a slider's drag). They live in the store under a key of their own beside the
// profile, so the profile's own entries never change shape for them.

#include <string_view>

#include "platform/di/Lifecycle.h"
#include "platform/store/KeyValueStore.h"
#include "profile/ControlSettings.h"

namespace Profile {

class ControlSettingsManager : public Engine::IInitializable {
public:
    // The caller's key (the store key is the profile's prefix before it).
    static constexpr std::string_view kKey = "ControlSettings";

    void Construct(Engine::KeyValueStore& store) { _store = &store; }
    void Initialize() override { Load(); }

    // The stored settings, or the defaults when there are none. Stored text that cannot be
    // read, or a value out of range or of the wrong kind, is logged and replaced by its
    // default (or clamped into range); nothing else in the store is touched.
    void Load();
    // Writes the settings and has the store write to the device; false when it refused.
    bool Save();
    // Save() when a setter has changed the settings since the last save; true when there was
    // nothing to write.
    bool SaveChanges();

    [[nodiscard]] const ControlSettings& Settings() const { return _settings; }
    // Each setter takes effect at once, in memory; the threshold is clamped into its range.
    void SetJoystickThreshold(int pixels);
    void SetCameraShake(bool on);

private:
    void Warn(const std::string& problem) const;

    Engine::KeyValueStore* _store = nullptr;
    ControlSettings _settings;
    bool _unsaved = false;
};

}  // namespace Profile
