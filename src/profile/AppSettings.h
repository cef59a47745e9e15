#pragma once
// The sound and vibration switches of the profile.

namespace Profile {

struct AppSettings {
    bool Vibration = false;
    bool Music = false;  // all sound
    bool SFX = false;    // stored, never read

    bool operator==(const AppSettings&) const = default;
};

}  // namespace Profile
