#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioSource.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"

#ifndef TAMBERLOK_GENERATED_ASSETS
#define TAMBERLOK_GENERATED_ASSETS "assets"
#endif

namespace Engine {

struct AudioClip::Samples {
    Mix_Chunk* chunk = nullptr;
    explicit Samples(Mix_Chunk* c) : chunk(c) {}
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;
    ~Samples() { Mix_FreeChunk(chunk); }
};

namespace {
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

AudioDevice::AudioDevice(AudioOptions options) : _options(std::move(options)) { Open(); }

AudioDevice::~AudioDevice() {
    if (_open) {
        Mix_HaltChannel(-1);
        _clips.clear();
        Mix_CloseAudio();
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Open() {
    if (_options.headless && std::getenv("SDL_AUDIODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    std::string reason;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else {
        _subsystem = true;
        if (Mix_OpenAudio(_options.frequency, MIX_DEFAULT_FORMAT, _options.outputChannels, _options.chunkSamples) !=
            0) {
            reason = Mix_GetError();
        } else {
            _open = true;
        }
    }
    if (!_open) {
        Log::Warning("audio: no sound device (" + reason + "); the game plays silently");
        return;
    }
    Mix_AllocateChannels(_options.channels);
    _uses.assign(static_cast<std::size_t>(_options.channels), ChannelUse{});
}

std::string AudioDevice::Resolve(const std::string& name) const {
    if (std::filesystem::path(name).is_absolute()) return std::filesystem::exists(name) ? name : std::string();
    for (const std::string& folder : _options.folders) {
        std::string path = folder + "/" + name;
        if (std::filesystem::exists(path)) return path;
    }
    return {};
}

std::shared_ptr<const AudioClip> AudioDevice::Load(const std::string& name) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    const std::string path = Resolve(name);
    if (path.empty()) throw AssetError("sound clip '" + name + "' not found in the asset folders");
    std::shared_ptr<AudioClip::Samples> samples;
    double seconds = 0.0;
    if (_open) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) throw AssetError(path + ": not a readable sound clip (" + Mix_GetError() + ")");
        samples = std::make_shared<AudioClip::Samples>(chunk);
        int frequency = 0;
        int channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
        if (frequency > 0 && frameBytes > 0) seconds = static_cast<double>(chunk->alen) / (frequency * frameBytes);
    }
    auto clip = std::make_shared<const AudioClip>(name, std::move(samples), seconds);
    _clips.emplace(name, clip);
    return clip;
}

void AudioDevice::PreloadFolder(const std::string& folder) {
    const std::string path = Resolve(folder);
    if (path.empty() || !std::filesystem::is_directory(path)) return;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file() && entry.path().extension() == ".wav") {
            names.push_back(folder + "/" + entry.path().filename().string());
        }
    }
    std::sort(names.rbegin(), names.rend());  // taken from the back: alphabetical order
    _preload.insert(_preload.begin(), names.begin(), names.end());
}

bool AudioDevice::PreloadStep() {
    while (!_preload.empty()) {
        const std::string name = std::move(_preload.back());
        _preload.pop_back();
        if (_clips.count(name) != 0) continue;
        try {
            Load(name);
        } catch (const AssetError& e) {
            Log::Warning(std::string("audio: ") + e.what());
        }
        return true;
    }
    return false;
}

int AudioDevice::FreeChannel() const {
    for (int ch = 0; ch < static_cast<int>(_uses.size()); ++ch) {
        if (Mix_Playing(ch) == 0) return ch;
    }
    // Every channel is busy: the oldest one-shot gives way (never a loop).
    int oldest = -1;
    for (int ch = 0; ch < static_cast<int>(_uses.size()); ++ch) {
        const ChannelUse& use = _uses[static_cast<std::size_t>(ch)];
        if (!use.looping && (oldest < 0 || use.started < _uses[static_cast<std::size_t>(oldest)].started)) oldest = ch;
    }
    return oldest;
}

int AudioDevice::Play(const AudioSource* owner, const AudioClip& clip, float base, float scale, int loops) {
    if (!_open || clip.Data() == nullptr) return -1;
    const int ch = FreeChannel();
    if (ch < 0) return -1;
    Mix_HaltChannel(ch);
    Mix_Volume(ch, MixerVolume(base * scale));
    if (Mix_PlayChannel(ch, clip.Data()->chunk, loops) < 0) return -1;
    _uses[static_cast<std::size_t>(ch)] = ChannelUse{owner, scale, loops != 0, ++_started};
    return ch;
}

void AudioDevice::SetOwnerVolume(const AudioSource* owner, float base) {
    if (!_open) return;
    for (int ch = 0; ch < static_cast<int>(_uses.size()); ++ch) {
        const ChannelUse& use = _uses[static_cast<std::size_t>(ch)];
        if (use.owner == owner && Mix_Playing(ch) != 0) Mix_Volume(ch, MixerVolume(base * use.scale));
    }
}

void AudioDevice::StopOwner(const AudioSource* owner) {
    for (int ch = 0; ch < static_cast<int>(_uses.size()); ++ch) StopChannel(owner, ch);
}

void AudioDevice::StopChannel(const AudioSource* owner, int channel) {
    if (!_open || channel < 0 || channel >= static_cast<int>(_uses.size())) return;
    ChannelUse& use = _uses[static_cast<std::size_t>(channel)];
    if (use.owner != owner) return;
    Mix_HaltChannel(channel);
    use = ChannelUse{};
}

bool AudioDevice::IsPlaying(int channel) const {
    return _open && channel >= 0 && channel < static_cast<int>(_uses.size()) && Mix_Playing(channel) != 0;
}

int AudioDevice::PlayingCount(const AudioSource* owner) const {
    int count = 0;
    for (int ch = 0; ch < static_cast<int>(_uses.size()); ++ch) {
        if (_uses[static_cast<std::size_t>(ch)].owner == owner && IsPlaying(ch)) ++count;
    }
    return count;
}

std::string GeneratedAssetsFolder() { return TAMBERLOK_GENERATED_ASSETS; }

AudioDevice& InstallAudio(ModuleHost& host, const std::string& generatedAssets) {
    AudioOptions options;
    options.headless = host.Options().headless;
    options.folders = {generatedAssets, host.Options().assetsDir};
    auto device = std::make_shared<AudioDevice>(std::move(options));
    AudioDevice& ref = *device;
    host.AppScope().BindInstance(std::move(device));
    host.Components().Register<AudioSource>("AudioSource");
    if (ref.Available()) {
        ref.PreloadFolder("sounds");
        host.On(FramePhase::EndOfFrame, [&ref] { ref.PreloadStep(); });
    }
    return ref;
}

}  // namespace Engine
