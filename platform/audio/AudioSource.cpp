/*
 * Turns a component's clip and settings into calls on the current backend. The source holds volume
 * and mute itself and asks for a voice only when something is about to play, so settings changed
 * earlier reach the backend through CreateVoice. Stopping, changing the volume and asking whether
 * it plays make no voice of their own.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/data/AudioClip.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/audio/Audio.h"

AudioSource::~AudioSource() { Release(); }

// A nonzero id is not enough: both backends number voices from 1, so after a swap an old id could
// name another source's voice. The serial rules that out.
bool AudioSource::HasCurrentVoice() const { return voice_ != 0 && backendSerial_ == Audio::BackendSerial(); }

VoiceId AudioSource::Voice() {
    if (!HasCurrentVoice()) {
        voice_ = Audio::Backend().CreateVoice(gameObject().name, volume_, mute_);
        backendSerial_ = Audio::BackendSerial();
    }
    return voice_;
}

// After a backend swap the id is only forgotten, since the old backend took its voices with it.
void AudioSource::Release() {
    if (HasCurrentVoice()) Audio::Backend().ReleaseVoice(voice_);
    voice_ = 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (HasCurrentVoice()) Audio::Backend().SetVolume(voice_, volume_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (HasCurrentVoice()) Audio::Backend().SetMute(voice_, mute_);
}

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Debug("audio: " + gameObject().name + " is disabled and cannot play " + clip->name);
        return;
    }
    Audio::Backend().Play(Voice(), clip, loop);
}

void AudioSource::Stop() {
    if (HasCurrentVoice()) Audio::Backend().Stop(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Debug("audio: " + gameObject().name + " was asked to play an empty clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Debug("audio: " + gameObject().name + " is disabled and cannot play " + oneShot->name);
        return;
    }
    Audio::Backend().PlayOneShot(Voice(), oneShot, std::clamp(volumeScale, 0.0f, 1.0f));
}

bool AudioSource::isPlaying() const { return HasCurrentVoice() && Audio::Backend().IsPlaying(voice_); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// The voice stays for the next Play; only the destructor releases it.
void AudioSource::OnDisable() { Stop(); }

GAME_COMPONENT(AudioSource, field("clip", &AudioSource::clip), field("loop", &AudioSource::loop),
               field("playOnAwake", &AudioSource::playOnAwake), property("volume", &AudioSource::volume, &AudioSource::SetVolume),
               property("mute", &AudioSource::mute, &AudioSource::SetMute));
