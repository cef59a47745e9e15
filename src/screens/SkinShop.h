#pragma once
// The skin selector's rules over the profile: which skin is owned, what the buy button says
// and whether it can be pressed, browsing bounds, and buying or equipping.

#include <string>

#include "player/WeaponConfig.h"
#include "profile/UserData.h"

namespace Screens {

// What the buy button and the plate under the stand show for one skin.
struct SkinOffer {
    std::string label;  // "Buy", or "equip" once owned (disabled for the selected skin)
    std::string name;
    std::string price;   // empty once owned
    std::string status;  // in the price's place once owned: "OWNED" or "EQUIPPED"
    bool enabled = false;
};

enum class SkinChoice { Equipped, Bought, TooFewCoins, NoSuchSkin };

class SkinShop {
public:
    SkinShop(Profile::UserData& user, const Player::WeaponConfig& weapons) : _user(user), _weapons(weapons) {}

    [[nodiscard]] int Count() const { return static_cast<int>(_weapons.SkinWeapons.size()); }
    [[nodiscard]] bool IsOwned(int index) const;
    [[nodiscard]] SkinOffer Offer(int index) const;
    // The index after a step of `step` (+1 right, -1 left); the same index at either end.
    [[nodiscard]] int Step(int index, int step) const;
    // Equips an owned skin, or pays for and equips one the coins cover; the caller saves.
    SkinChoice Choose(int index);

private:
    Profile::UserData& _user;
    const Player::WeaponConfig& _weapons;
};

}  // namespace Screens
