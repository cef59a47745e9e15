#include "services/SoundManager.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Errors.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "profile/ProfilerManager.h"

namespace Services {
namespace {
// Effect slots of _sfx.
constexpr int kCoin = 0;
constexpr int kDead = 1;
constexpr int kWaveStart = 2;
constexpr int kSkinSwitch = 3;
constexpr int kKnifeCol = 4;
constexpr int kWaveComplete = 5;
constexpr int kGameStart = 6;
constexpr int kKillMsg = 2;
constexpr int kAlert = 5;
// Music slots of _musicSfx.
constexpr int kMenuMusic = 0;
constexpr int kMatchMusic = 1;

Engine::AudioSource* PlayerAt(Engine::TemplateContext& context, const std::string& path, const char* field) {
    Engine::GameObject* node = context.Find(path);
    Engine::AudioSource* source = node != nullptr ? node->GetComponent<Engine::AudioSource>() : nullptr;
    if (source == nullptr) {
        throw Engine::AssetError(std::string(field) + ": no AudioSource on node '" + path + "'");
    }
    return source;
}
}  // namespace

void SoundManager::Def::Read(const Engine::FieldReader& r) {
    r.Read("enemyHits", EnemyHits);
    r.Read("knifeHits", KnifeHits);
    r.Read("footsteps", Footsteps);
    r.Read("sfx", Sfx);
    r.Read("deats", Deats);
    r.Read("musicSfx", MusicSfx);
    r.Required("sfxSource", SfxSource);
    r.Required("musicSource", MusicSource);
    if (Sfx.size() < 7) r.Fail("sfx", "needs the 7 effect slots 0 to 6");
    if (MusicSfx.size() < 2) r.Fail("musicSfx", "needs the menu (0) and match (1) music");
}

void SoundManager::Configure(const Def& d, Engine::TemplateContext& context) {
    _def = d;
    _sfxSource = PlayerAt(context, d.SfxSource, "sfxSource");
    _musicSource = PlayerAt(context, d.MusicSource, "musicSource");
}

void SoundManager::Construct(Engine::SignalBus& bus, Profile::ProfilerManager* profiler, Engine::AudioDevice* audio) {
    _signalBus = &bus;
    _profiler = profiler;
    _audio = audio;
}

std::vector<SoundManager::Clip> SoundManager::LoadAll(const std::vector<std::string>& names) const {
    std::vector<Clip> clips;
    clips.reserve(names.size());
    for (const std::string& name : names) clips.push_back(_audio != nullptr ? _audio->Load(name) : nullptr);
    return clips;
}

void SoundManager::Awake() {
    _draws.seed(static_cast<std::mt19937::result_type>(Engine::Random::ClockSeed()));
    _enemyHits = LoadAll(_def.EnemyHits);
    _knifeHits = LoadAll(_def.KnifeHits);
    _footsteps = LoadAll(_def.Footsteps);
    _sfx = LoadAll(_def.Sfx);
    _deats = LoadAll(_def.Deats);
    _musicSfx = LoadAll(_def.MusicSfx);
}

void SoundManager::Start() {
    Subscriptions();
    GameSetting();
}

void SoundManager::Subscriptions() {
    if (_signalBus == nullptr || _subscribed) return;
    _subscribed = true;
    _signalBus->Subscribe<Signals::OnSfxAudioPlay>(this, &SoundManager::OnSfxAudioPlay);
    _signalBus->Subscribe<Signals::OnMusicSettingsSignal>(this, &SoundManager::GameSetting);
}

void SoundManager::OnDestroy() {
    if (_signalBus == nullptr || !_subscribed) return;
    _subscribed = false;
    _signalBus->Unsubscribe<Signals::OnSfxAudioPlay>(this, &SoundManager::OnSfxAudioPlay);
    _signalBus->Unsubscribe<Signals::OnMusicSettingsSignal>(this, &SoundManager::GameSetting);
}

void SoundManager::GameSetting() {
    float volume = 1.0f;
    if (_profiler != nullptr) {
        const auto& settings = _profiler->UserData().Settings;
        volume = settings && !settings->Music ? 0.0f : 1.0f;
    }
    if (Engine::AudioSource* music = MusicSource()) music->SetVolume(volume);
    if (Engine::AudioSource* sfx = SfxSource()) sfx->SetVolume(volume);
}

void SoundManager::OnSfxAudioPlay(const Signals::OnSfxAudioPlay& e) {
    using Core::SfxType;
    switch (e.SoundType) {
        case SfxType::Dead:
            PlayOneShot(_sfx, kDead, 1.0f);
            break;
        case SfxType::WaveComplete:
            PlayOneShot(_sfx, kWaveComplete, 1.0f);
            break;
        case SfxType::WaveStart:
            PlayOneShot(_sfx, kWaveStart, 1.0f);
            SwitchMusic(kMenuMusic);
            break;
        case SfxType::Gamestart:
            PlayOneShot(_sfx, kGameStart, 1.0f);
            break;
        case SfxType::Footstep:
            PlayRandom(_footsteps, 0.8f);
            break;
        case SfxType::KnifeHit:
            PlayRandom(_knifeHits, 0.6f);
            break;
        case SfxType::EnemyHit:
            PlayRandom(_enemyHits, 0.6f);
            break;
        case SfxType::Alert:
            PlayOneShot(_sfx, kAlert, 0.6f);
            break;
        case SfxType::BGmusic:
            SwitchMusic(kMatchMusic);
            break;
        case SfxType::MenuMusic:
            SwitchMusic(kMenuMusic);
            break;
        case SfxType::KnifeCol:
            PlayOneShot(_sfx, kKnifeCol, 0.7f);
            break;
        case SfxType::Coin:
            PlayOneShot(_sfx, kCoin, 0.7f);
            break;
        case SfxType::SkinSwitch:
            PlayOneShot(_sfx, kSkinSwitch, 0.6f);
            break;
        case SfxType::KillMsg:
            PlayOneShot(_sfx, kKillMsg, 0.6f);
            break;
        case SfxType::TenSecLeft:
        default:
            break;
    }
}

void SoundManager::PlayOneShot(const std::vector<Clip>& clips, int slot, float volume) {
    Engine::AudioSource* sfx = SfxSource();
    if (sfx == nullptr || slot < 0 || slot >= static_cast<int>(clips.size())) return;
    sfx->PlayOneShot(clips[static_cast<std::size_t>(slot)].get(), volume);
}

void SoundManager::PlayRandom(const std::vector<Clip>& clips, float volume) {
    if (clips.empty()) return;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(clips.size()) - 1);
    PlayOneShot(clips, pick(_draws), volume);
}

void SoundManager::SwitchMusic(int slot) {
    Engine::AudioSource* music = MusicSource();
    if (music == nullptr || slot >= static_cast<int>(_musicSfx.size())) return;
    music->SetClip(_musicSfx[static_cast<std::size_t>(slot)]);
    music->Play();
}

void SoundManager::DisposeSound() { GetWorld().Destroy(gameObject()); }

Engine::AudioSource* SoundManager::SfxSource() const { return _sfxSource.Get(); }

Engine::AudioSource* SoundManager::MusicSource() const { return _musicSource.Get(); }

}  // namespace Services
