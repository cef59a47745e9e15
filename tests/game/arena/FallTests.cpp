#include <cmath>

#include "ArenaFixture.h"
#include "arena/FallCatcher.h"
#include "platform/physics/Rigidbody.h"

namespace {

using ArenaTesting::ArenaRig;

Engine::GameObject& DropKnife(ArenaRig& rig, Engine::Vector3 at) {
    Engine::GameObject& knife = rig.runtime.Templates().Instantiate("Knife05", {.position = at});
    knife.GetComponent<Player::WeaponTrigger>()->SetSpawnDown();
    knife.Transform().SetPosition(at);
    return knife;
}

TEST(ArenaFalls, AKnifeRainedOntoTheSeamOfABankAndTheRiverStaysOnTheGround) {
    ArenaRig rig;
    Arena::MapInitManager& map = rig.MakeMap();
    // The seams alone must hold: nothing is put back on the ground here.
    if (auto* catcher = map.gameObject().GetComponent<Arena::FallCatcher>()) catcher->SetEnabled(false);
    rig.Frames(2);
    std::vector<Engine::GameObject*> knives;
    for (const float x : {-1.3F, -1.2F, -1.1F, -1.0F, -0.9F, 6.4F, 6.5F, 6.6F, 6.7F}) {
        for (const float z : {-4.0F, 7.1F, 21.5F}) knives.push_back(&DropKnife(rig, {x, 14.0F, z}));
    }
    rig.Frames(4 * 60);
    for (Engine::GameObject* k : knives) {
        const Engine::Vector3 p = k->Transform().Position();
        EXPECT_GT(p.y, -1.6F) << "a knife dropped at x = " << p.x << ", z = " << p.z << " went through the ground";
    }
}

TEST(ArenaFalls, WhateverSlipsBelowTheWorldIsPutBackOverTheGround) {
    ArenaRig rig;
    rig.MakeMap();
    rig.Frames(2);
    Engine::GameObject& knife = DropKnife(rig, {40.0F, -30.0F, 40.0F});  // far outside the arena, falling
    knife.GetComponent<Engine::Rigidbody>()->SetVelocity({0, -20.0F, 0});
    rig.Frames(Arena::FallCatcher::kCheckEveryFrames + 1);
    const Engine::Vector3 p = knife.Transform().Position();
    const bool overABank = (p.x >= -6.0F && p.x <= -1.0F) || (p.x >= 6.5F && p.x <= 12.0F);
    EXPECT_TRUE(overABank && p.z >= -13.0F && p.z <= 30.0F && p.y > 10.0F)
        << "at " << p.x << ", " << p.y << ", " << p.z;
    rig.Frames(3 * 60);
    EXPECT_GT(knife.Transform().Position().y, -1.6F) << "it lands on the ground again";
}

}  // namespace
