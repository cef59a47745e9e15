#include "profile/ProfilerManager.h"

#include "platform/base/Errors.h"

namespace Profile {
namespace {
constexpr const char* kCurrentLevel = "CurrentLevel";
constexpr const char* kUserData = "UserData";
}  // namespace

Profiler& ProfilerManager::Layer() {
    if (!_profiler) {
        if (_store == nullptr) throw Engine::ContainerError("ProfilerManager: no key-value store was supplied");
        _profiler = std::make_unique<Profiler>(*_store);
    }
    return *_profiler;
}

void ProfilerManager::Initialize() {
    _profiler.reset();
    Layer();
    Load();
}

void ProfilerManager::Load() {
    Profiler& p = Layer();
    _currentLevel = p.GetInt(kCurrentLevel, 1);
    const Profile::UserData fresh;
    _userData = p.GetUserData(kUserData, fresh);
}

bool ProfilerManager::Save() {
    Profiler& p = Layer();
    p.SetInt(kCurrentLevel, _currentLevel);
    p.SetUserData(kUserData, _userData);
    return p.Save();
}

std::string ProfilerManager::StateJson() const {
    Engine::JsonValue o = Engine::JsonValue::MakeObject();
    Engine::JsonValue stored;
    if (_store != nullptr) {
        if (auto text = _store->GetString(Profiler::Key(kUserData))) stored = std::move(*text);
    }
    o.Set("storedText", std::move(stored));
    o.Set("userData", ToJson(_userData));
    o.Set("currentLevel", _currentLevel);
    return o.Dump();
}

}  // namespace Profile
