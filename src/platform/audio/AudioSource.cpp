#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioDevice.h"

namespace Engine {

void AudioSource::Def::Read(const FieldReader& r) {
    r.Read("clip", clip);
    r.Read("loop", loop);
    r.Read("playOnAwake", playOnAwake);
    r.Read("volume", volume);
}

void AudioSource::Configure(const Def& d) {
    _clipName = d.clip;
    _loop = d.loop;
    _playOnAwake = d.playOnAwake;
    _volume = d.volume;
}

void AudioSource::Construct(AudioDevice* device) { _device = device; }

void AudioSource::Awake() {
    if (_device != nullptr && !_clipName.empty()) _clip = _device->Load(_clipName);
    if (_playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    if (_device != nullptr) _device->StopOwner(this);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (_device == nullptr || clip == nullptr) return;
    _device->Play(this, *clip, _volume, volumeScale, 0);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    _clip = std::move(clip);
}

void AudioSource::Play() {
    if (_device == nullptr || !_clip) return;
    Stop();
    _channel = _device->Play(this, *_clip, _volume, 1.0f, _loop ? -1 : 0);
}

void AudioSource::Stop() {
    if (_device == nullptr || _channel < 0) return;
    _device->StopChannel(this, _channel);
    _channel = -1;
}

bool AudioSource::IsPlaying() const { return _device != nullptr && _device->IsPlaying(_channel); }

void AudioSource::SetVolume(float volume) {
    _volume = volume;
    if (_device != nullptr) _device->SetOwnerVolume(this, volume);
}

int AudioSource::PlayingCount() const { return _device != nullptr ? _device->PlayingCount(this) : 0; }

}  // namespace Engine
