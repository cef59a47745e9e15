#include <set>

#include "ArenaFixture.h"
#include "platform/physics/Rigidbody.h"
#include "player/WeaponConfig.h"

namespace {

using ArenaTesting::ArenaRig;

bool InDropBand(const Engine::Vector3& p) {
    const bool west = p.x >= -6.0F && p.x <= -1.0F;
    const bool east = p.x >= 6.5F && p.x <= 12.0F;
    return (west || east) && p.z >= -13.0F && p.z <= 30.0F && std::abs(p.y - 15.0F) < 1e-4F;
}

std::size_t PowerUps(ArenaRig& rig) {
    return rig.World().FindGameObjectsWithTag("SpeedUp").size() + rig.World().FindGameObjectsWithTag("Shield").size();
}

TEST(KnifeRain, NothingFallsBeforeTheMatchBegins) {
    ArenaRig rig;
    rig.MakeMap();
    rig.Frames(60 * 12);
    EXPECT_TRUE(rig.KnivesTagged("NonWeapon").empty());
    EXPECT_EQ(PowerUps(rig), 0U);
}

TEST(KnifeRain, EachSignalAddsAPairOfTickers) {
    struct Case {
        int signals;
        std::size_t knivesAt10, powerUpsAt5, powerUpsAt10;
    };
    for (const Case c : {Case{1, 6, 1, 2}, Case{2, 12, 2, 4}}) {
        ArenaRig rig;
        rig.MakeMap();
        rig.Frames(1);
        for (int i = 0; i < c.signals; ++i) rig.Bus().Fire<Signals::OnPlayerInitiatedSignal>();
        rig.Frames(5 * 60 - 2);
        EXPECT_EQ(PowerUps(rig), 0U) << c.signals << " signal(s), just before 5 s";
        rig.Frames(2);
        EXPECT_EQ(PowerUps(rig), c.powerUpsAt5) << c.signals << " signal(s), at 5 s";
        rig.Frames(5 * 60 - 2);
        EXPECT_TRUE(rig.KnivesTagged("NonWeapon").empty()) << "just before 10 s";
        rig.Frames(2);
        EXPECT_EQ(rig.KnivesTagged("NonWeapon").size(), c.knivesAt10) << c.signals << " signal(s), at 10 s";
        EXPECT_EQ(PowerUps(rig), c.powerUpsAt10) << c.signals << " signal(s), at 10 s";
    }
}

TEST(KnifeRain, SixRainKnivesEveryTenSecondsFromTheDropBandsPickableFourSecondsLater) {
    ArenaRig rig;
    rig.MakeMap();
    rig.Frames(1);
    rig.Bus().Fire<Signals::OnPlayerInitiatedSignal>();
    const Player::WeaponConfig& config = rig.runtime.AppScope().Resolve<Player::WeaponConfig>();
    const std::set<std::string> rainKnives(config.Weapons.begin() + Player::WeaponConfig::kFirstRainKnife,
                                           config.Weapons.begin() + Player::WeaponConfig::kLastRainKnife + 1);
    for (int wave = 1; wave <= 2; ++wave) {
        std::vector<Engine::GameObject*> falling;
        for (int frame = 0; frame < 11 * 60 && falling.empty(); ++frame) {
            rig.Frames(1);
            falling = rig.KnivesTagged("NonWeapon");
        }
        ASSERT_EQ(falling.size(), 6U) << "wave " << wave;
        EXPECT_NEAR(rig.runtime.Time().GameTime(), 10.0 * wave, 0.05);
        for (Engine::GameObject* k : falling) {
            // Seen in the frame the knife was made, before physics has moved it.
            EXPECT_TRUE(InDropBand(k->Transform().Position()))
                << k->Transform().Position().x << ", " << k->Transform().Position().y << ", "
                << k->Transform().Position().z;
            EXPECT_TRUE(rainKnives.contains(k->Name())) << k->Name();
            EXPECT_EQ(k->Transform().Parent(), nullptr) << "made at the world root";
            const auto* body = k->GetComponent<Engine::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_FALSE(body->IsKinematic());
            EXPECT_EQ(k->Layer(), 0);
        }
        rig.Frames(4 * 60 - 3);
        EXPECT_EQ(rig.KnivesTagged("NonWeapon").size(), 6U) << "not yet pickable just before 4 s";
        rig.Frames(3);
        const auto lying = rig.KnivesTagged("WeaponUneq");
        EXPECT_EQ(lying.size(), 6U * wave);
        for (Engine::GameObject* k : lying) EXPECT_EQ(k->Layer(), Player::WeaponTrigger::kPickableLayer);
    }
}

TEST(KnifeRain, APowerUpEveryFiveSecondsAtADropPointEitherKindAboutHalfTheTime) {
    ArenaRig rig(0.25);
    rig.MakeMap();
    rig.Frames(1);
    rig.Bus().Fire<Signals::OnPlayerInitiatedSignal>();
    int speedUps = 0;
    int shields = 0;
    std::set<const Engine::GameObject*> seen;
    const int ticks = 60;
    for (int frame = 0; frame < ticks * 20; ++frame) {
        rig.Frames(1);
        for (const char* tag : {"SpeedUp", "Shield"}) {
            for (Engine::GameObject* o : rig.World().FindGameObjectsWithTag(tag)) {
                if (o->Transform().Parent() != nullptr || !seen.insert(o).second) continue;
                EXPECT_TRUE(InDropBand(o->Transform().Position())) << tag;
                (std::string(tag) == "Shield" ? shields : speedUps)++;
            }
        }
    }
    EXPECT_EQ(speedUps + shields, ticks);
    // Binomial(60, 1/2): outside 15..45 one time in ten thousand.
    EXPECT_GE(speedUps, 15);
    EXPECT_GE(shields, 15);
}

TEST(KnifeRain, StopsWithTheMap) {
    ArenaRig rig;
    Arena::MapInitManager& map = rig.MakeMap();
    rig.Frames(1);
    rig.Bus().Fire<Signals::OnPlayerInitiatedSignal>();
    rig.Frames(60);
    rig.World().Destroy(map.gameObject());
    rig.Frames(60 * 11);
    EXPECT_TRUE(rig.KnivesTagged("NonWeapon").empty());
    EXPECT_EQ(PowerUps(rig), 0U);
    rig.Bus().Fire<Signals::OnPlayerInitiatedSignal>();
    rig.Frames(60 * 11);
    EXPECT_EQ(PowerUps(rig), 0U) << "a destroyed map no longer listens";
}

}  // namespace
