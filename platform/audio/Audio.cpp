/*
 * Gives each engine one sound output, held in its AudioState part, and swaps it on request. The
 * first call that needs a backend installs a recorder, so callers get one without any setup. Every
 * install raises the serial, by which holders of voice ids can tell that theirs came from a
 * backend now gone.
 */
#include "platform/audio/Audio.h"

#include "platform/scene/Engine.h"
#include "platform/base/Log.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace {

/// The running engine's sound output; it closes with the engine.
struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    RecordingAudioBackend* recorder = nullptr;
    uint64_t serial = 0;
};

AudioState& State() { return Engine::Get().Part<AudioState>(); }

void Install(AudioState& s, std::unique_ptr<AudioBackend> backend) {
    // Read before the move below empties `backend`; null for any other kind of backend.
    s.recorder = dynamic_cast<RecordingAudioBackend*>(backend.get());
    s.backend = std::move(backend);
    ++s.serial;
}

}  // namespace

AudioBackend& Audio::Backend() {
    AudioState& s = State();
    if (!s.backend) Install(s, std::make_unique<RecordingAudioBackend>());
    return *s.backend;
}

uint64_t Audio::BackendSerial() {
    // Installs the recorder if nothing is there yet, so the serial returned is at least 1 and a
    // source's initial 0 matches no backend.
    Backend();
    return State().serial;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = State();
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    // The old backend goes first: a mixer must close its device before another opens one.
    s.backend.reset();
    s.recorder = nullptr;
    Install(s, std::move(backend));
}

RecordingAudioBackend* Audio::Recorder() {
    Backend();
    return State().recorder;
}

bool Audio::OpenDevice() {
    SetBackend(nullptr);  // a device already open closes first
    auto mixer = MixerAudioBackend::Open();
    if (!mixer) {
        Log::Warning("audio: no sound output at all, the game runs silent");
        SetBackend(nullptr);
        return false;
    }
    Log::Info(std::string("audio: ") + std::string(mixer->name()));
    SetBackend(std::move(mixer));
    return true;
}

void Audio::CloseDevice() {
    if (State().recorder) return;
    SetBackend(nullptr);
}
