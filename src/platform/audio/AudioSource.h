#pragma once
// A sound player on a scene object. As an effects player it plays overlapping one-shots,
// each at its own volume scale; as a music player it holds one clip that Play starts from
// the beginning (looping when `loop` is set). Its volume applies at once to everything it
// is playing. Without an audio device it keeps its state and plays nothing.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

class AudioDevice;

class AudioSource : public Component {
public:
    struct Def {
        std::string clip;  // clip path, "" for none
        bool loop = false;
        bool playOnAwake = false;
        float volume = 1.0f;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& d);
    void Construct(AudioDevice* device);

    void Awake() override;
    void OnDestroy() override;

    // Plays `clip` on top of whatever this player plays, at volume * volumeScale.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    // Replaces the player's clip (a playing one stops); Play starts it from the beginning.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    [[nodiscard]] const AudioClip* Clip() const { return _clip.get(); }
    void Play();
    void Stop();
    // The player's own clip is playing.
    [[nodiscard]] bool IsPlaying() const;
    void SetVolume(float volume);
    [[nodiscard]] float Volume() const { return _volume; }
    void SetLoop(bool loop) { _loop = loop; }
    [[nodiscard]] bool Loop() const { return _loop; }
    // One-shots and the clip playing now.
    [[nodiscard]] int PlayingCount() const;

private:
    AudioDevice* _device = nullptr;
    std::string _clipName;
    std::shared_ptr<const AudioClip> _clip;
    bool _loop = false;
    bool _playOnAwake = false;
    float _volume = 1.0f;
    int _channel = -1;
};

}  // namespace Engine
