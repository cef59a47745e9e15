#pragma once
// The sound output, on SDL_mixer. It opens the device once; a machine without a sound
// device plays silently and says so once in the log. Headless runs choose SDL's dummy
// driver unless SDL_AUDIODRIVER names another (tests use "disk" to capture the mix).
// Players (AudioSource) play through its channels; the device remembers which player owns
// each channel so that a player's volume reaches the sounds it already started.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Engine {

class AudioSource;
class ModuleHost;

struct AudioOptions {
    bool headless = true;
    // Where clip names are looked up, in order (the build's generated assets first).
    std::vector<std::string> folders;
    int frequency = 44100;
    // The game's sound is mono (nothing is panned), so the mix is too: clips are held in the
    // output's format, and mono halves their memory.
    int outputChannels = 1;
    int chunkSamples = 1024;
    int channels = 32;
};

class AudioDevice {
public:
    explicit AudioDevice(AudioOptions options);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Whether sound is really produced; false means every call is a silent no-op.
    [[nodiscard]] bool Available() const { return _open; }
    // The clip at `name` under the first asset folder that has it, loaded once. A clip
    // that cannot be read is an error naming the file; with no device it is an empty clip.
    std::shared_ptr<const AudioClip> Load(const std::string& name);

    // Queues every .wav file under `folder` (looked up like a clip name) to be loaded, one
    // per PreloadStep, so that the clips are ready before a player asks for them.
    void PreloadFolder(const std::string& folder);
    // Loads the next queued clip; false when none is left. Run once a frame.
    bool PreloadStep();
    [[nodiscard]] std::size_t PreloadsLeft() const { return _preload.size(); }

    // Starts `clip` on a free channel for `owner` at volume base * scale (0..1); loops -1
    // plays forever. Returns the channel, or -1 when nothing plays.
    int Play(const AudioSource* owner, const AudioClip& clip, float base, float scale, int loops);
    // Sets the volume of the sounds that `owner` still plays: base * each sound's own scale.
    void SetOwnerVolume(const AudioSource* owner, float base);
    // Stops everything `owner` plays.
    void StopOwner(const AudioSource* owner);
    // Stops `channel` if `owner` is still the one playing on it.
    void StopChannel(const AudioSource* owner, int channel);
    [[nodiscard]] bool IsPlaying(int channel) const;
    // Sounds that `owner` is playing now.
    [[nodiscard]] int PlayingCount(const AudioSource* owner) const;

private:
    struct ChannelUse {
        const AudioSource* owner = nullptr;
        float scale = 1.0f;
        bool looping = false;
        unsigned long started = 0;
    };
    void Open();
    int FreeChannel() const;
    std::string Resolve(const std::string& name) const;

    AudioOptions _options;
    bool _open = false;
    bool _subsystem = false;
    std::vector<ChannelUse> _uses;
    unsigned long _started = 0;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> _clips;
    std::vector<std::string> _preload;  // clip names, the next one last
};

// Opens the device for a run (headless runs on the dummy driver), binds it into the
// application scope, registers the AudioSource component and loads the build's sounds
// (generated-assets/sounds) one clip a frame from the first frame on.
AudioDevice& InstallAudio(ModuleHost& host, const std::string& generatedAssets);

// The build's generated asset folder (fonts, synthesised sounds).
std::string GeneratedAssetsFolder();

}  // namespace Engine
