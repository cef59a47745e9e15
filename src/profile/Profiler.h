#pragma once
// The thin layer over the device's key-value store that the profile uses: every key gets
// the prefix "_tamberlok_." and each kind of value has one fixed text form. Changes reach
// the disk when the store saves.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "profile/DateTime.h"
#include "profile/UserData.h"

namespace Profile {

class Profiler {
public:
    static constexpr std::string_view Current = "_tamberlok_";
    // Log category of the profile's own diagnostics.
    static constexpr std::string_view PROFILER = "[ PROFILER ]";
    // Where a stored profile text that cannot be read is kept (after the key it came from).
    static constexpr std::string_view kUnreadableSuffix = ".unreadable";

    explicit Profiler(Engine::KeyValueStore& store) : _store(store) {}

    void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view default_ = {}) const;
    void SetInt(std::string_view key, int value);
    void Set(std::string_view key, int value) { SetInt(key, value); }
    [[nodiscard]] int GetInt(std::string_view key, int default_ = 0) const;
    // Stored as the string "1" or "0"; reads true exactly for "1".
    void Set(std::string_view key, bool value);
    [[nodiscard]] bool GetBool(std::string_view key, bool default_ = false) const;
    void Set(std::string_view key, float value);
    [[nodiscard]] float GetFloat(std::string_view key, float default_ = 0.0F) const;
    // Text would otherwise silently pick the bool overload.
    void Set(std::string_view key, const char* value) = delete;

    void SetUserData(std::string_view key, const UserData& uData);
    // `uData` when the key is absent. A stored text that is not a JSON object also gives
    // `uData`: the error is logged and the text is kept under key + kUnreadableSuffix.
    [[nodiscard]] UserData GetUserData(std::string_view key, const UserData& uData);

    // Joined with "," (an empty list gives the empty string); elements must not hold commas.
    void Set(std::string_view key, const std::vector<std::string>& list);
    [[nodiscard]] std::vector<std::string> GetStringArray(std::string_view key) const;
    void Set(std::string_view key, TimeSpan span);
    [[nodiscard]] TimeSpan GetTimeSpan(std::string_view key, TimeSpan ts) const;
    void Set(std::string_view key, const DateTime& when);
    [[nodiscard]] DateTime GetDateTime(std::string_view key, const DateTime& dt) const;

    void Remove(std::string_view key);
    // Writes the store to the device now; false (logged by the store) when it failed.
    bool Save() { return _store.Save(); }

    // The full store key for `key`.
    [[nodiscard]] static std::string Key(std::string_view key);

private:
    Engine::KeyValueStore& _store;
};

}  // namespace Profile
