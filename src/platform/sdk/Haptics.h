#pragma once
// The haptics plug-in's support query. The phone SDK is not part of this build: the answer
// comes from SDL's haptic devices, unless a setting forces it.

#include <optional>

namespace Engine {

class Haptics {
public:
    // Whether the device can give haptic feedback. A forced answer wins: SetOverride, else
    // the environment variable TAMBERLOK_HAPTICS ("1" yes, "0" no); otherwise true exactly
    // when SDL reports at least one haptic device (asked once per process).
    static bool IsSupported();
    // Forces the answer (tests, settings); nullopt returns to the environment and device.
    static void SetOverride(std::optional<bool> forced);

private:
    static bool QueryDevice();
};

}  // namespace Engine
