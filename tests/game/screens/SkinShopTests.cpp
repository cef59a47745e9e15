#include <gtest/gtest.h>

#include <algorithm>

#include "screens/ShuffleList.h"
#include "screens/SkinShop.h"

namespace {

Player::WeaponConfig ThreeSkins() {
    Player::WeaponConfig w;
    w.SkinWeapons = {{"Classic", 0, "a"}, {"Cleaver", 100, "b"}, {"Dagger", 250, "c"}};
    return w;
}

TEST(SkinShop, OffersForOwnedSelectedAndUnownedSkins) {
    Profile::UserData user(false);
    const Player::WeaponConfig w = ThreeSkins();
    Screens::SkinShop shop(user, w);
    const Screens::SkinOffer selected = shop.Offer(0);
    EXPECT_EQ(selected.label, "equip");
    EXPECT_EQ(selected.price, "");
    EXPECT_EQ(selected.status, "EQUIPPED");
    EXPECT_FALSE(selected.enabled);  // already selected: equipping it again is impossible
    const Screens::SkinOffer unowned = shop.Offer(2);
    EXPECT_EQ(unowned.label, "Buy");
    EXPECT_EQ(unowned.name, "Dagger");
    EXPECT_EQ(unowned.price, "250");
    EXPECT_TRUE(unowned.enabled);
    EXPECT_EQ(unowned.status, "");
    user.SkinsList.push_back({2, true, 0});
    const Screens::SkinOffer owned = shop.Offer(2);  // owned, not selected
    EXPECT_TRUE(owned.enabled);
    EXPECT_EQ(owned.label, "equip");
    EXPECT_EQ(owned.status, "OWNED");
    EXPECT_EQ(owned.price, "");
    user.SkinsList.push_back({1, false, 0});
    EXPECT_EQ(shop.Offer(1).label, "Buy");  // a record that is not available is not owned
}

TEST(SkinShop, BuyingWithTooFewAndWithExactlyEnoughCoins) {
    Profile::UserData user(false);
    const Player::WeaponConfig w = ThreeSkins();
    Screens::SkinShop shop(user, w);
    user.Coins = 99;
    const Profile::UserData before = user;
    EXPECT_EQ(shop.Choose(1), Screens::SkinChoice::TooFewCoins);
    EXPECT_EQ(user, before);
    user.Coins = 100;
    EXPECT_EQ(shop.Choose(1), Screens::SkinChoice::Bought);
    EXPECT_EQ(user.Coins, 0);
    EXPECT_EQ(user.SelectedSkin, 1);
    EXPECT_TRUE(shop.IsOwned(1));
    EXPECT_FALSE(shop.Offer(1).enabled);
    EXPECT_EQ(shop.Choose(0), Screens::SkinChoice::Equipped);
    EXPECT_EQ(user.SelectedSkin, 0);
    EXPECT_EQ(user.Coins, 0);
    EXPECT_EQ(user.SkinsList.size(), 2U);
}

TEST(SkinShop, BrowsingStopsAtBothEnds) {
    Profile::UserData user(false);
    const Player::WeaponConfig w = ThreeSkins();
    Screens::SkinShop shop(user, w);
    EXPECT_EQ(shop.Step(0, -1), 0);
    EXPECT_EQ(shop.Step(0, 1), 1);
    EXPECT_EQ(shop.Step(2, 1), 2);
    EXPECT_EQ(shop.Choose(7), Screens::SkinChoice::NoSuchSkin);
}

TEST(ShuffleList, MovesEveryElementOnceAndEmptiesTheInput) {
    bool orderChanged = false;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        std::vector<int> input{0, 1, 2, 3, 4, 5};
        const std::vector<int> out = Screens::ShuffleList(input, seed);
        EXPECT_TRUE(input.empty());
        ASSERT_EQ(out.size(), 6U);
        std::vector<int> sorted = out;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        orderChanged = orderChanged || out != std::vector<int>{0, 1, 2, 3, 4, 5};
    }
    EXPECT_TRUE(orderChanged);
}

}  // namespace
