#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Signals.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/store/StoreSetup.h"
#include "profile/ProfilerManager.h"
#include "services/SoundManager.h"

namespace {

using Core::SfxType;

// The sound manager made from its own template, on SDL's dummy driver or, with a capture
// file, on the disk driver that writes the mixed output there.
class SoundRig {
public:
    explicit SoundRig(const std::string& capture = {}) {
        if (!capture.empty()) {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        }
        Engine::RuntimeOptions o;
        o.assetsDir = TAMBERLOK_ASSETS;
        o.dataDir = _data.string();
        runtime = std::make_unique<Engine::Runtime>(o, std::make_unique<Engine::VirtualClock>());
        audio = &Engine::InstallAudio(*runtime, Engine::GeneratedAssetsFolder());
        runtime->Components().Register<Services::SoundManager>("SoundManager");
        runtime->Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/services");
        Engine::InstallStore(*runtime);
        runtime->AppScope().Bind<Profile::ProfilerManager>();
        Engine::SignalBus& bus = runtime->AppBus();
        bus.DeclareSignal<Signals::OnSfxAudioPlay>();
        bus.DeclareSignal<Signals::OnMusicSettingsSignal>();
        runtime->StartApplication();
        profiler = &runtime->AppScope().Resolve<Profile::ProfilerManager>();
        profiler->UserData().Settings = Profile::AppSettings{.Music = true};
        Engine::GameObject& root = runtime->Templates().Instantiate("SoundManager", {.injector = &runtime->AppScope()});
        manager = root.GetComponent<Services::SoundManager>();
        runtime->Frame();
        if (!capture.empty()) setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void Play(SfxType t) { runtime->AppBus().Fire(Signals::OnSfxAudioPlay{t}); }
    void SetMusic(bool on) {
        profiler->UserData().Settings->Music = on;
        runtime->AppBus().Fire(Signals::OnMusicSettingsSignal{});
    }
    void Close() { runtime.reset(); }
    ~SoundRig() {
        runtime.reset();
        std::filesystem::remove_all(_data);
    }
    SoundRig(const SoundRig&) = delete;
    SoundRig& operator=(const SoundRig&) = delete;

    std::filesystem::path _data =
        std::filesystem::temp_directory_path() / ("tamberlok_sound_" + std::to_string(getpid()));
    Profile::ProfilerManager* profiler = nullptr;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::AudioDevice* audio = nullptr;
    Services::SoundManager* manager = nullptr;
};

TEST(SoundManager, WaveStartPlaysItsEffectAndRestartsTheMenuMusic) {
    SoundRig rig;
    ASSERT_TRUE(rig.audio->Available());
    Engine::AudioSource& sfx = *rig.manager->SfxSource();
    Engine::AudioSource& music = *rig.manager->MusicSource();

    rig.Play(SfxType::BGmusic);
    ASSERT_NE(music.Clip(), nullptr);
    EXPECT_EQ(music.Clip()->Name(), "sounds/music_match.wav");
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(sfx.PlayingCount(), 0) << "switching the music plays no effect";

    rig.Play(SfxType::WaveStart);
    EXPECT_EQ(sfx.PlayingCount(), 1);
    EXPECT_EQ(music.Clip()->Name(), "sounds/music_menu.wav");
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(music.Loop());
    rig.Play(SfxType::WaveStart);
    EXPECT_EQ(music.PlayingCount(), 1) << "the menu music restarts rather than stacking";
    EXPECT_EQ(sfx.PlayingCount(), 2) << "one-shots overlap";
}

TEST(SoundManager, EachSoundTypePlaysItsSlotOnItsPlayer) {
    SoundRig rig;
    Engine::AudioSource& sfx = *rig.manager->SfxSource();
    Engine::AudioSource& music = *rig.manager->MusicSource();
    struct Case {
        SfxType type;
        int effects;  // one-shots started
        const char* music;
    };
    const Case cases[] = {
        {SfxType::TenSecLeft, 0, nullptr},
        {SfxType::Dead, 1, nullptr},
        {SfxType::WaveComplete, 1, nullptr},
        {SfxType::Gamestart, 1, nullptr},
        {SfxType::Footstep, 1, nullptr},
        {SfxType::KnifeHit, 1, nullptr},
        {SfxType::EnemyHit, 1, nullptr},
        {SfxType::Alert, 1, nullptr},
        {SfxType::KnifeCol, 1, nullptr},
        {SfxType::Coin, 1, nullptr},
        {SfxType::SkinSwitch, 1, nullptr},
        {SfxType::KillMsg, 1, nullptr},
        {SfxType::MenuMusic, 0, "sounds/music_menu.wav"},
        {static_cast<SfxType>(99), 0, nullptr},
    };
    for (const Case& c : cases) {
        rig.audio->StopOwner(&sfx);
        rig.audio->StopOwner(&music);
        rig.Play(c.type);
        EXPECT_EQ(sfx.PlayingCount(), c.effects) << static_cast<int>(c.type);
        if (c.music != nullptr) {
            EXPECT_EQ(music.Clip()->Name(), c.music);
            EXPECT_TRUE(music.IsPlaying());
        }
    }
}

std::vector<std::int16_t> ReadSamples(const std::string& file, std::size_t fromByte) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(fromByte));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

int Peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

std::size_t CaptureSize(const std::string& f) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(f, ec);
    return ec ? 0 : static_cast<std::size_t>(n);
}

TEST(SoundManager, TheMusicSwitchSilencesBothPlayersAtOnceInTheMixedOutput) {
    const std::string capture =
        (std::filesystem::temp_directory_path() / ("tamberlok_mix_" + std::to_string(getpid()) + ".raw")).string();
    SoundRig rig(capture);
    ASSERT_TRUE(rig.audio->Available()) << "SDL's disk driver";
    const auto wait = [] { std::this_thread::sleep_for(std::chrono::milliseconds(350)); };
    rig.Play(SfxType::BGmusic);
    rig.Play(SfxType::Dead);  // 1.3 s: still sounding when the switch comes
    wait();
    const std::size_t switchedOff = CaptureSize(capture);
    rig.SetMusic(false);
    rig.Play(SfxType::Coin);  // started while silenced
    wait();
    const std::size_t switchedOn = CaptureSize(capture);
    rig.SetMusic(true);
    wait();
    rig.Close();

    // 16-bit mono; the mixer may have a 1024-frame buffer in flight at each switch (two allowed).
    constexpr std::size_t kSlack = 2 * 1024 * 2;
    const std::vector<std::int16_t> s = ReadSamples(capture, 0);
    std::filesystem::remove(capture);
    ASSERT_GT(switchedOn / 2, switchedOff / 2 + 2 * kSlack) << "the driver wrote while silenced";
    EXPECT_GT(Peak(s, 0, switchedOff / 2), 1000) << "music and effect are heard before the switch";
    EXPECT_EQ(Peak(s, switchedOff / 2 + kSlack, switchedOn / 2), 0) << "nothing at all is heard once it is off";
    EXPECT_GT(Peak(s, switchedOn / 2 + kSlack, s.size()), 1000) << "the music comes back when it is on again";
}

}  // namespace
