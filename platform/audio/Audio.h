#pragma once

#include <cstdint>
#include <memory>

class AudioBackend;
class RecordingAudioBackend;

/// The audio backend of the running engine, which owns it. Until a host opens the
/// sound device, and in every headless run, it is a silent recorder; each new engine
/// starts with a fresh recorder, and a device left open closes with its engine.
class Audio {
public:
    static AudioBackend& Backend();
    /// Changes whenever the backend is replaced: sources then ask for a new voice.
    static uint64_t BackendSerial();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);

    /// The recorder in use, or nullptr while the sound device plays.
    static RecordingAudioBackend* Recorder();

    /// Opens the sound device through the mixer. With no usable device it falls back
    /// to SDL's silent dummy driver, and failing that to the recorder; the game always
    /// runs. True when a mixer (real or dummy) plays.
    static bool OpenDevice();
    /// Closes the device; the recorder takes over.
    static void CloseDevice();
};
