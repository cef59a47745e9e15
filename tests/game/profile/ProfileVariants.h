#pragma once
// Profiles numbered n, each different from the others in every field, so that a profile
// read back tells which save it came from. Shared by the saver process and the tests.

#include <string>

#include "profile/UserData.h"

namespace ProfileTesting {

inline Profile::UserData Variant(int n) {
    Profile::UserData u(true);
    u.Coins = n;
    u.Xp = n % 100;
    u.Level = n / 100 + 1;
    u.SelectedSkin = n % 7;
    u.NumOfPlays = n * 3;
    u.NickName = "Player " + std::to_string(n);
    u.Settings = Profile::AppSettings{n % 2 == 0, n % 3 == 0, n % 5 == 0};
    u.SkinsList.clear();
    for (int i = 0; i <= n % 6; ++i) u.SkinsList.push_back({(n + i * 5) % 11, true, 0});
    return u;
}

}  // namespace ProfileTesting
