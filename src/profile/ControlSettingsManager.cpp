#include "profile/ControlSettingsManager.h"

#include <string>
#include <vector>

#include "core/GDebug.h"
#include "platform/base/Errors.h"
#include "profile/Profiler.h"

namespace Profile {

void ControlSettingsManager::Load() {
    if (_store == nullptr) throw Engine::ContainerError("ControlSettingsManager: no key-value store was supplied");
    _settings = ControlSettings{};
    _unsaved = false;
    const std::string key = Profiler::Key(kKey);
    const auto kind = _store->KindOf(key);
    if (!kind) return;
    if (*kind != Engine::KeyValueStore::EntryKind::Text) {
        Warn("is not text; using the default control settings");
        return;
    }
    std::string error;
    const auto parsed = Engine::JsonValue::Parse(_store->GetString(key).value_or(std::string()), &error);
    if (!parsed || !parsed->IsObject()) {
        Warn("cannot be read (" + (parsed ? std::string("the text is not a JSON object") : error) +
             "); using the default control settings");
        return;
    }
    std::vector<std::string> problems;
    _settings = FromJson(*parsed, problems);
    for (const std::string& p : problems) Warn(p);
}

bool ControlSettingsManager::Save() {
    if (_store == nullptr) return false;
    Profiler layer(*_store);
    layer.SetString(kKey, ToJson(_settings).Dump());
    const bool saved = layer.Save();
    if (saved) _unsaved = false;
    return saved;
}

bool ControlSettingsManager::SaveChanges() { return !_unsaved || Save(); }

void ControlSettingsManager::SetJoystickThreshold(int pixels) {
    const int clamped = ClampJoystickThreshold(pixels);
    if (clamped == _settings.JoystickThreshold) return;
    _settings.JoystickThreshold = clamped;
    _unsaved = true;
}

void ControlSettingsManager::SetCameraShake(bool on) {
    if (on == _settings.CameraShake) return;
    _settings.CameraShake = on;
    _unsaved = true;
}

void ControlSettingsManager::Warn(const std::string& problem) const {
    Core::GDebug::LogWarning("The stored " + std::string(kKey) + " " + problem, this, Profiler::PROFILER);
}

}  // namespace Profile
