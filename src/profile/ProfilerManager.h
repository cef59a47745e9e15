#pragma once
// The player's profile in memory, loaded once when the application starts and written
// back whenever a caller asks. Everyone changes the record in place and calls Save() when
// the change must be kept.

#include <memory>
#include <string>

#include "platform/di/Lifecycle.h"
#include "platform/store/KeyValueStore.h"
#include "profile/Profiler.h"
#include "profile/UserData.h"

namespace Profile {

class ProfilerManager : public Engine::IInitializable {
public:
    void Construct(Engine::KeyValueStore& store) { _store = &store; }
    // Makes the Profiler layer, then loads.
    void Initialize() override;

    void Load();
    // Writes CurrentLevel and the record, then has the store write to the device, all in one
    // transaction. False (logged) when the device refused it.
    bool Save();

    [[nodiscard]] Profile::UserData& UserData() { return _userData; }
    [[nodiscard]] const Profile::UserData& UserData() const { return _userData; }
    void SetUserData(Profile::UserData data) { _userData = std::move(data); }
    [[nodiscard]] int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int level) { _currentLevel = level; }

    // For the state dump: {"storedText": the stored JSON text or null, "userData": the
    // record in memory, "currentLevel": n}.
    [[nodiscard]] std::string StateJson() const;

private:
    Profiler& Layer();

    Engine::KeyValueStore* _store = nullptr;
    std::unique_ptr<Profiler> _profiler;
    Profile::UserData _userData;
    int _currentLevel = 1;
};

}  // namespace Profile
