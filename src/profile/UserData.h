#pragma once
// The player's whole stored profile, and its JSON form: one compact object whose members
// are the fields below in this order.

#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonValue.h"
#include "profile/AppSettings.h"
#include "profile/DoubleData.h"

namespace Profile {

struct UserData {
    // A fresh profile; its settings depend on whether the device supports haptics.
    UserData();
    explicit UserData(bool hapticsSupported);

    int Coins = 0;
    int Xp = 0;
    int Level = 1;
    int SelectedSkin = 0;
    int NumOfPlays = 0;
    std::string NickName = "Player";
    // Empty on a fresh profile of a device without haptics, until the menu fills it in.
    std::optional<AppSettings> Settings;
    std::vector<DoubleData> LevelScore{{1, true, 0}};
    std::vector<DoubleData> SkinsList{{0, true, 0}};

    bool operator==(const UserData&) const = default;
};

// The stored form. Empty settings are written as all three switches off.
Engine::JsonValue ToJson(const UserData& data);
// Reads a stored object. Members that are missing, of the wrong type or (numbers) outside
// 32 bits read as in `defaults`; list elements that are not objects are skipped; members
// the record does not know are ignored.
UserData FromJson(const Engine::JsonValue& object, const UserData& defaults);

}  // namespace Profile
