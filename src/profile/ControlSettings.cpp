#include "profile/ControlSettings.h"

#include <algorithm>
#include <cmath>

namespace Profile {
namespace {
constexpr const char* kThreshold = "JoystickThreshold";
constexpr const char* kShake = "CameraShake";

void ReadThreshold(const Engine::JsonValue& object, ControlSettings& out, std::vector<std::string>& problems) {
    const Engine::JsonValue* v = object.Find(kThreshold);
    if (v == nullptr) return;
    const std::optional<double> number = v->GetNumber();
    if (!number || std::floor(*number) != *number) {
        problems.push_back(std::string(kThreshold) + " " + v->Dump() + " is not a whole number of pixels; using " +
                           std::to_string(out.JoystickThreshold));
        return;
    }
    const double clamped = std::clamp(*number, double{ControlSettings::kMinJoystickThreshold},
                                      double{ControlSettings::kMaxJoystickThreshold});
    out.JoystickThreshold = static_cast<int>(clamped);
    if (clamped != *number) {
        problems.push_back(std::string(kThreshold) + " " + v->Dump() + " is outside " +
                           std::to_string(ControlSettings::kMinJoystickThreshold) + " to " +
                           std::to_string(ControlSettings::kMaxJoystickThreshold) + "; using " +
                           std::to_string(out.JoystickThreshold));
    }
}

void ReadShake(const Engine::JsonValue& object, ControlSettings& out, std::vector<std::string>& problems) {
    const Engine::JsonValue* v = object.Find(kShake);
    if (v == nullptr) return;
    if (const std::optional<bool> on = v->GetBool()) {
        out.CameraShake = *on;
        return;
    }
    problems.push_back(std::string(kShake) + " " + v->Dump() + " is not true or false; using " +
                       (out.CameraShake ? "true" : "false"));
}
}  // namespace

int ClampJoystickThreshold(int pixels) {
    return std::clamp(pixels, ControlSettings::kMinJoystickThreshold, ControlSettings::kMaxJoystickThreshold);
}

Engine::JsonValue ToJson(const ControlSettings& settings) {
    Engine::JsonValue o = Engine::JsonValue::MakeObject();
    o.Set(kThreshold, settings.JoystickThreshold);
    o.Set(kShake, settings.CameraShake);
    return o;
}

ControlSettings FromJson(const Engine::JsonValue& object, std::vector<std::string>& problems) {
    ControlSettings s;
    ReadThreshold(object, s, problems);
    ReadShake(object, s, problems);
    return s;
}

}  // namespace Profile
