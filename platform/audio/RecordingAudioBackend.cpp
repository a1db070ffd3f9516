/*
 * Stands in for a sound device by keeping notes: each accepted play adds a record with the voice's
 * settings at that moment, and whether a clip still plays is worked out from the clock. Voices are
 * entries in a list that only grows, so an id is its position plus one and is not given out twice.
 * After a release the queries for stops, mute and volume fall back to 0 or false, while the play
 * records remain until Clear.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "platform/data/AudioClip.h"
#include "platform/scene/Engine.h"

double RecordingAudioBackend::Now() {
    // Without a running engine time stands at 0, so calls still work but a started clip does not
    // run out.
    Engine* engine = Engine::Current();
    return engine ? engine->clock().realtimeSinceStartup : 0.0;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId voice) const {
    if (voice == 0 || voice > voices_.size()) return nullptr;
    const Voice& v = voices_[voice - 1];
    return v.live ? &v : nullptr;
}

RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const RecordingAudioBackend*>(this)->Find(voice));
}

VoiceId RecordingAudioBackend::CreateVoice(std::string_view label, float volume, bool mute) {
    Voice v;
    v.label = std::string(label);
    v.volume = volume;
    v.mute = mute;
    v.live = true;
    voices_.push_back(std::move(v));
    return static_cast<VoiceId>(voices_.size());
}

void RecordingAudioBackend::ReleaseVoice(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->live = false;
        v->playing = false;
    }
}

void RecordingAudioBackend::Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    v->playing = true;
    v->loop = loop;
    // Started at 10 s, a clip of 2.5 s plays until 12.5; a loop ignores this time.
    v->endsAt = Now() + clip->lengthSeconds();
    plays_.push_back({voice, v->label, clip->name, false, loop, v->volume, v->mute, Now()});
}

void RecordingAudioBackend::PlayOneShot(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    // `playing` is left alone, so IsPlaying does not see one-shots. Volume 0.8 with scale 0.5 is
    // recorded as 0.4, also when muted.
    plays_.push_back({voice, v->label, clip->name, true, false, v->volume * volumeScale, v->mute, Now()});
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->playing = false;
        // Counts the call even when nothing was playing; a release adds no stop.
        ++v->stops;
    }
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

void RecordingAudioBackend::SetMute(VoiceId voice, bool mute) {
    if (Voice* v = Find(voice)) v->mute = mute;
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || !v->playing) return false;
    return v->loop || Now() < v->endsAt;
}

std::vector<AudioPlayRecord> RecordingAudioBackend::PlaysOf(VoiceId voice) const {
    std::vector<AudioPlayRecord> out;
    std::copy_if(plays_.begin(), plays_.end(), std::back_inserter(out),
                 [voice](const AudioPlayRecord& r) { return r.voice == voice; });
    return out;
}

int RecordingAudioBackend::StopsOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->stops : 0;
}

bool RecordingAudioBackend::IsMuted(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->mute;
}

float RecordingAudioBackend::VolumeOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

int RecordingAudioBackend::liveVoices() const {
    // Released voices stay in the list, so its size would count too many.
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.live; }));
}
