#pragma once
// Every sound of the game. Other parts fire OnSfxAudioPlay with an SfxType; the sound
// manager maps it to a clip slot, a player (effects or music) and a volume, and applies
// the player's music setting to both players (the one toggle silences everything). It is
// made from its object template by the menu controller and lives with its scene object.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Signals.h"
#include "platform/audio/AudioClip.h"
#include "platform/di/SignalBus.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/templates/TemplateLibrary.h"

namespace Engine {
class AudioDevice;
class AudioSource;
}  // namespace Engine

namespace Profile {
class ProfilerManager;
}  // namespace Profile

namespace Services {

class SoundManager : public Engine::Component {
public:
    using Factory = Engine::TemplateFactory<SoundManager>;
    using Clip = std::shared_ptr<const Engine::AudioClip>;

    struct Def {
        std::vector<std::string> EnemyHits;
        std::vector<std::string> KnifeHits;
        std::vector<std::string> Footsteps;
        std::vector<std::string> Sfx;
        std::vector<std::string> Deats;
        std::vector<std::string> MusicSfx;
        std::string SfxSource;    // path of the node with the effects player
        std::string MusicSource;  // path of the node with the music player
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& d, Engine::TemplateContext& context);
    void Construct(Engine::SignalBus& bus, Profile::ProfilerManager* profiler, Engine::AudioDevice* audio);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnSfxAudioPlay(const Signals::OnSfxAudioPlay& e);
    // Applies the music setting to both players; also the handler of OnMusicSettingsSignal.
    void GameSetting();
    void Subscriptions();
    // Destroys the manager's own scene object.
    void DisposeSound();

    [[nodiscard]] Engine::AudioSource* SfxSource() const;
    [[nodiscard]] Engine::AudioSource* MusicSource() const;

private:
    void PlayOneShot(const std::vector<Clip>& clips, int slot, float volume);
    void PlayRandom(const std::vector<Clip>& clips, float volume);
    void SwitchMusic(int slot);
    std::vector<Clip> LoadAll(const std::vector<std::string>& names) const;

    Def _def;
    std::vector<Clip> _enemyHits;
    std::vector<Clip> _knifeHits;
    std::vector<Clip> _footsteps;
    std::vector<Clip> _sfx;
    std::vector<Clip> _deats;
    std::vector<Clip> _musicSfx;
    Engine::Ref<Engine::AudioSource> _sfxSource;
    Engine::Ref<Engine::AudioSource> _musicSource;
    Engine::SignalBus* _signalBus = nullptr;
    Profile::ProfilerManager* _profiler = nullptr;
    Engine::AudioDevice* _audio = nullptr;
    std::mt19937 _draws;
    bool _subscribed = false;
};

}  // namespace Services
