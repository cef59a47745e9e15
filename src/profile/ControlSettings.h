#pragma once
// How the player likes to steer and watch: the joystick's threshold and the camera's shake.
// Stored on their own, beside the profile, as one compact JSON object.

#include <string>
#include <vector>

#include "platform/json/JsonValue.h"

namespace Profile {

struct ControlSettings {
    static constexpr int kMinJoystickThreshold = 10;
    static constexpr int kMaxJoystickThreshold = 40;
    static constexpr int kDefaultJoystickThreshold = 20;

    // Screen pixels between the joystick's anchor and the finger before the character steers.
    int JoystickThreshold = kDefaultJoystickThreshold;
    // The camera shakes when the player loses a knife.
    bool CameraShake = true;

    bool operator==(const ControlSettings&) const = default;
};

// The threshold moved into its range.
[[nodiscard]] int ClampJoystickThreshold(int pixels);

// The stored form: {"JoystickThreshold":20,"CameraShake":true}.
Engine::JsonValue ToJson(const ControlSettings& settings);
// Reads a stored object member by member. A missing member keeps its default; a threshold
// that is a whole number outside the range is clamped into it; a member of the wrong kind
// (or a threshold with a fraction) keeps its default. Each value not taken as it stands is
// described in `problems`; members the record does not know are ignored.
ControlSettings FromJson(const Engine::JsonValue& object, std::vector<std::string>& problems);

}  // namespace Profile
