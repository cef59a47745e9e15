#include "screens/SkinShop.h"

#include <algorithm>

namespace Screens {

bool SkinShop::IsOwned(int index) const {
    return std::any_of(_user.SkinsList.begin(), _user.SkinsList.end(),
                       [&](const Profile::DoubleData& d) { return d.Available && d.ID == index; });
}

SkinOffer SkinShop::Offer(int index) const {
    SkinOffer offer;
    if (index < 0 || index >= Count()) return offer;
    const Player::WepaonSckin& skin = _weapons.SkinWeapons[static_cast<std::size_t>(index)];
    offer.name = skin.Name;
    if (IsOwned(index)) {
        offer.enabled = index != _user.SelectedSkin;
        offer.label = "equip";
        offer.status = offer.enabled ? "OWNED" : "EQUIPPED";
    } else {
        offer.label = "Buy";
        offer.price = std::to_string(skin.Price);
        offer.enabled = true;
    }
    return offer;
}

int SkinShop::Step(int index, int step) const {
    const int next = index + step;
    return next < 0 || next >= Count() ? index : next;
}

SkinChoice SkinShop::Choose(int index) {
    if (index < 0 || index >= Count()) return SkinChoice::NoSuchSkin;
    if (IsOwned(index)) {
        _user.SelectedSkin = index;
        return SkinChoice::Equipped;
    }
    const int price = _weapons.SkinWeapons[static_cast<std::size_t>(index)].Price;
    if (_user.Coins < price) return SkinChoice::TooFewCoins;
    _user.Coins -= price;
    _user.SkinsList.push_back(Profile::DoubleData{index, true, 0});
    _user.SelectedSkin = index;
    return SkinChoice::Bought;
}

}  // namespace Screens
