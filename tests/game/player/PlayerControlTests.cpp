#include <cmath>

#include "PlayerFixture.h"
#include "platform/math/SmoothDamp.h"
#include "platform/store/KeyValueStore.h"
#include "player/CameraFollowController.h"
#include "profile/ControlSettingsManager.h"
#include "waves/EnemyConfig.h"

namespace {

using namespace PlayerTesting;

// Finger offset from the anchor whose distance after the anchor's first trailing step is `d`.
float OffsetFor(float d) {
    Engine::Vector2 v;
    const Engine::Vector2 moved =
        Engine::SmoothDamp(Engine::Vector2{0, 0}, Engine::Vector2{0.5F, 0}, v, 0.1F, 1.0F / 60.0F);
    return d / (1.0F - moved.x);
}

std::string Drag(float dx, float dy, bool lift) {
    std::string s =
        "0.5 down 500 500\n0.55 move " + std::to_string(500.0F + dx) + " " + std::to_string(500.0F + dy) + "\n";
    if (lift) s += "0.6 up " + std::to_string(500.0F + dx) + " " + std::to_string(500.0F + dy) + "\n";
    return s;
}

TEST(PlayerInputTest, TheJoystickStartsWalkingAtTwentyPixels) {
    for (const auto& [pixels, walks] :
         std::vector<std::pair<float, bool>>{{19.0F, false}, {19.9F, false}, {20.05F, true}, {40.0F, true}}) {
        PlayerRig rig;
        auto& player = rig.SpawnPlayer();
        rig.Script(Drag(OffsetFor(pixels), 0.0F, false));
        rig.Frames(34);
        EXPECT_EQ(player.Walking(), walks) << pixels << " pixels";
    }
}

// The player's control settings on a store in memory, in the rig's application scope.
struct ControlsRig {
    ControlsRig() {
        controls.Construct(*store);
        controls.Initialize();
        rig.runtime.AppScope().BindInstance(controls);
    }
    std::unique_ptr<Engine::KeyValueStore> store = Engine::KeyValueStore::InMemory();
    Profile::ControlSettingsManager controls;
    PlayerRig rig;
};

TEST(PlayerInputTest, TheJoystickStartsWalkingAtTheThresholdOfTheControlSettings) {
    for (const int threshold : {10, 20, 33, 40}) {
        for (const auto& [past, walks] : std::vector<std::pair<float, bool>>{{-0.5F, false}, {0.05F, true}}) {
            ControlsRig r;
            r.controls.SetJoystickThreshold(threshold);
            auto& player = r.rig.SpawnPlayer();
            r.rig.Script(Drag(OffsetFor(static_cast<float>(threshold) + past), 0.0F, false));
            r.rig.Frames(34);
            EXPECT_EQ(player.Walking(), walks) << threshold << " px threshold, drag " << threshold + past;
        }
    }
}

TEST(PlayerInputTest, AThresholdChangedDuringAMatchAppliesToTheNextDrag) {
    ControlsRig r;
    r.controls.SetJoystickThreshold(40);
    auto& player = r.rig.SpawnPlayer();
    // Two drags of 30 pixels a second apart, with the threshold lowered between them.
    r.rig.Script(
        "0.5 down 500 500\n0.55 move 530 500\n0.6 up 530 500\n"
        "1.5 down 500 500\n1.55 move 530 500\n1.6 up 530 500\n");
    r.rig.Frames(60);
    EXPECT_FALSE(player.Walking()) << "30 pixels is short of a 40 pixel threshold";
    r.controls.SetJoystickThreshold(25);
    r.rig.Frames(60);
    EXPECT_TRUE(player.Walking()) << "and past a 25 pixel one";
}

TEST(PlayerInputTest, ItWalksOnAfterTheFingerLiftsUntilADoubleTap) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    rig.Script(Drag(80.0F, 0.0F, true) + "2.0 down 100 100\n2.05 up 100 100\n2.2 down 100 100\n2.25 up 100 100\n");
    rig.Frames(60);
    ASSERT_TRUE(player.Walking());
    const float x0 = player.transform().Position().x;
    rig.Frames(50);
    EXPECT_TRUE(player.Walking()) << "lifting the finger does not stop it";
    EXPECT_GT(player.transform().Position().x - x0, 1.5F) << "finger right of the anchor walks toward +x";
    EXPECT_TRUE(player.FootstepsRunning());
    const auto steps = std::count(rig.sounds.begin(), rig.sounds.end(), Core::SfxType::Footstep);
    EXPECT_GE(steps, 5);
    rig.Frames(60);
    EXPECT_FALSE(player.Walking()) << "two taps within 500 ms stop it";
    EXPECT_FALSE(player.FootstepsRunning());
    const auto stepsAtStop = std::count(rig.sounds.begin(), rig.sounds.end(), Core::SfxType::Footstep);
    rig.Frames(60);
    EXPECT_EQ(std::count(rig.sounds.begin(), rig.sounds.end(), Core::SfxType::Footstep), stepsAtStop);
}

TEST(PlayerInputTest, ASpeedUpWalksAtThreeMetresPerSecondUntilThreeSecondsAfterTheLast) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    rig.Script(Drag(0.0F, 80.0F, true));
    rig.Frames(90);
    auto speed = [&] {
        const float z = player.transform().Position().z;
        rig.Frames(30);
        return (player.transform().Position().z - z) * 2.0F;
    };
    EXPECT_NEAR(speed(), 2.0F, 0.05F);
    const Engine::Vector3 p = player.transform().Position();
    rig.runtime.Templates().Instantiate("SandboxSpeedUp", {.position = Engine::Vector3{p.x, 0.2F, p.z + 0.5F}});
    rig.Frames(20);
    EXPECT_FLOAT_EQ(player.SpeedFactor(), 1.5F);
    EXPECT_NEAR(speed(), 3.0F, 0.05F);
    const Engine::Vector3 q = player.transform().Position();
    rig.runtime.Templates().Instantiate("SandboxSpeedUp", {.position = Engine::Vector3{q.x, 0.2F, q.z + 0.6F}});
    rig.Frames(150);
    EXPECT_FLOAT_EQ(player.SpeedFactor(), 1.5F) << "the second speed-up restarted the 3 s";
    rig.Frames(60);
    EXPECT_FLOAT_EQ(player.SpeedFactor(), 1.0F);
    EXPECT_NEAR(speed(), 2.0F, 0.05F);
}

TEST(PlayerInputTest, TheCoinPopupShowsEachGain) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    rig.Frames(1);
    player.AddKnife({1, 0.6F, 1});
    EXPECT_EQ(player.CoinText(), "+1");
    EXPECT_EQ(rig.sounds.back(), Core::SfxType::Coin);
    auto score = rig.Score().Score();
    score->SetValue(score->Value() + 10);
    EXPECT_EQ(player.CoinText(), "+10");
}

TEST(PlayerDeathTest, TheWorldSlowsToAHaltEveryKnifeFallsAndTheMatchEndsOnce) {
    PlayerRig rig;
    auto& player = rig.SpawnPlayer();
    rig.Frames(2);
    while (player.GetKnivesList().size() > 3) player.RemoveKnife(*player.GetKnivesList().back().Object.Get());
    std::vector<Engine::ObjectHandle> knives;
    for (const auto& e : player.GetKnivesList()) knives.push_back(e.Object);
    player.DeathRagdoll();
    player.DeathRagdoll();
    EXPECT_FALSE(player.Alive());
    EXPECT_TRUE(player.GetKnivesList().empty());
    for (const auto& k : knives) {
        ASSERT_NE(k.Get(), nullptr);
        EXPECT_EQ(k.Get()->Tag(), "NonWeapon");
        EXPECT_EQ(k.Get()->Parent(), nullptr);
    }
    rig.Frames(60);
    const float mid = rig.runtime.Time().TimeScale();
    EXPECT_GT(mid, 0.0F);
    EXPECT_LT(mid, 1.0F);
    EXPECT_EQ(rig.gameOvers, 0);
    rig.Frames(62);
    EXPECT_FLOAT_EQ(rig.runtime.Time().TimeScale(), 0.0F);
    EXPECT_EQ(rig.World().FindWithTag("Player"), nullptr);
    EXPECT_EQ(rig.gameOvers, 1);
    rig.Frames(60);
    EXPECT_EQ(rig.gameOvers, 1);
}

TEST(PlayerDeathTest, DestroyingTheCharacterForAnyReasonEndsTheMatch) {
    PlayerRig rig;
    rig.SpawnPlayer();
    rig.Frames(1);
    rig.runtime.AppBus().Fire(Signals::OnGameHomeSignal{});
    rig.Frames(1);
    EXPECT_EQ(rig.gameOvers, 1);
}

TEST(CameraFollowTest, FollowsThePlayerAndHoldsStillWithoutOne) {
    PlayerRig rig;
    Engine::GameObject& cam =
        rig.runtime.Templates().Instantiate("PlayerCamera", {.injector = &rig.runtime.AppScope()});
    auto& player = rig.SpawnPlayer({4, 0, 4});
    rig.Frames(120);
    const Engine::Vector3 offset = cam.GetComponent<Player::CameraFollowController>()->Offset();
    EXPECT_LT(Engine::Vector3::Distance(cam.Transform().Position(), Engine::Vector3{4, 0, 4} + offset), 0.05F);
    EXPECT_LT(
        Engine::Quaternion::Angle(cam.Transform().Rotation(), Engine::Quaternion::Euler(32.898F, -15.788F, -0.135F)),
        0.01F);
    rig.runtime.AppBus().Fire(Signals::OnPlayerLoseKnife{3});
    rig.Frames(1);
    EXPECT_TRUE(cam.GetComponent<Player::CameraFollowController>()->Shaking());
    rig.Frames(70);
    EXPECT_FALSE(cam.GetComponent<Player::CameraFollowController>()->Shaking()) << "one second of shake";
    player.DestroyPlayer();
    rig.Frames(1);
    const Engine::Vector3 still = cam.Transform().Position();
    rig.Frames(30);
    EXPECT_EQ(cam.Transform().Position(), still);
    Opponents::EnemyConfig::Player = {};
}

TEST(CameraFollowTest, TheControlSettingsTurnTheShakeOffAtOnceAndOnAgain) {
    ControlsRig r;
    Engine::GameObject& cam =
        r.rig.runtime.Templates().Instantiate("PlayerCamera", {.injector = &r.rig.runtime.AppScope()});
    auto& camera = *cam.GetComponent<Player::CameraFollowController>();
    auto& player = r.rig.SpawnPlayer({4, 0, 4});
    r.rig.Frames(60);
    const Engine::Quaternion steady = Engine::Quaternion::Euler(32.898F, -15.788F, -0.135F);
    r.controls.SetCameraShake(false);
    r.rig.runtime.AppBus().Fire(Signals::OnPlayerLoseKnife{3});
    r.rig.Frames(10);
    EXPECT_FALSE(camera.Shaking());
    EXPECT_LT(Engine::Quaternion::Angle(cam.Transform().Rotation(), steady), 0.01F);

    r.controls.SetCameraShake(true);
    r.rig.runtime.AppBus().Fire(Signals::OnPlayerLoseKnife{3});
    r.rig.Frames(10);
    EXPECT_TRUE(camera.Shaking());
    EXPECT_GT(Engine::Quaternion::Angle(cam.Transform().Rotation(), steady), 0.01F) << "the shake turns the camera";
    // Switched off in the middle of a shake: the camera steadies on its next step.
    r.controls.SetCameraShake(false);
    r.rig.Frames(1);
    EXPECT_FALSE(camera.Shaking());
    EXPECT_LT(Engine::Quaternion::Angle(cam.Transform().Rotation(), steady), 0.01F);
    player.DestroyPlayer();
    r.rig.Frames(1);
    Opponents::EnemyConfig::Player = {};
}

}  // namespace
