#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace {

Engine::AudioOptions Options() {
    Engine::AudioOptions o;
    o.folders = {Engine::GeneratedAssetsFolder()};
    return o;
}

struct Player {
    explicit Player(Engine::AudioDevice& device) { source.Construct(&device); }
    Engine::AudioSource source;
};

TEST(Audio, OneShotsOverlapAndTheMusicClipIsReplacedAndRestarted) {
    Engine::AudioDevice device(Options());
    ASSERT_TRUE(device.Available()) << "tests run on SDL's dummy driver";
    const auto coin = device.Load("sounds/coin.wav");
    EXPECT_EQ(device.Load("sounds/coin.wav"), coin) << "a clip is loaded once";
    EXPECT_NEAR(coin->Seconds(), 0.36, 0.01);

    Player effects(device);
    for (int i = 0; i < 3; ++i) effects.source.PlayOneShot(coin.get(), 0.5f);
    EXPECT_EQ(effects.source.PlayingCount(), 3);

    Player music(device);
    music.source.SetLoop(true);
    music.source.SetClip(device.Load("sounds/music_menu.wav"));
    music.source.Play();
    EXPECT_TRUE(music.source.IsPlaying());
    music.source.SetClip(device.Load("sounds/music_match.wav"));
    EXPECT_FALSE(music.source.IsPlaying()) << "a new clip stops the old one";
    EXPECT_EQ(music.source.Clip()->Name(), "sounds/music_match.wav");
    music.source.Play();
    music.source.Play();
    EXPECT_EQ(music.source.PlayingCount(), 1) << "playing again restarts, it does not stack";
    EXPECT_EQ(effects.source.PlayingCount(), 3) << "the music player leaves the effects alone";

    music.source.OnDestroy();
    EXPECT_EQ(music.source.PlayingCount(), 0);
}

TEST(Audio, TheBuildsSoundsPreloadOneClipAStepAndPlayersThenFindThemLoaded) {
    Engine::AudioDevice device(Options());
    device.PreloadFolder("sounds");
    const std::size_t total = device.PreloadsLeft();
    EXPECT_EQ(total, 17u) << "every clip the build makes";
    EXPECT_TRUE(device.PreloadStep());
    EXPECT_EQ(device.PreloadsLeft(), total - 1);
    while (device.PreloadStep()) {
    }
    EXPECT_EQ(device.PreloadsLeft(), 0u);
    const auto coin = device.Load("sounds/coin.wav");
    EXPECT_NEAR(coin->Seconds(), 0.36, 0.01) << "the preloaded clip is the one handed out";
}

TEST(Audio, AMissingClipIsAnErrorNamingIt) {
    Engine::AudioDevice device(Options());
    try {
        (void)device.Load("sounds/nothing_here.wav");
        FAIL() << "no error";
    } catch (const Engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/nothing_here.wav"), std::string::npos) << e.what();
    }
}

TEST(Audio, WithoutADeviceTheGamePlaysSilentlyAndSaysSoOnce) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Engine::Log::BeginCapture();
    {
        Engine::AudioDevice device(Options());
        EXPECT_FALSE(device.Available());
        const auto coin = device.Load("sounds/coin.wav");
        Player effects(device);
        effects.source.PlayOneShot(coin.get(), 1.0f);
        effects.source.SetClip(coin);
        effects.source.Play();
        EXPECT_EQ(effects.source.PlayingCount(), 0);
    }
    const std::string log = Engine::Log::EndCapture();
    if (previous != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    const auto first = log.find("no sound device");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("no sound device", first + 1), std::string::npos) << log;
}

}  // namespace
