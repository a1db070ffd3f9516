#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

class AudioClip;

/// Loads resources asynchronously into a callback. The operations are class-level;
/// each returns a routine for the caller to run and wait for.
class PreLoader : public Component {
public:
    /// Loads the clip at `path`, polling once per physics step; `act` gets the clip,
    /// or empty (with a warning) when there is none.
    static Routine LoadAudio(std::string path, std::function<void(std::shared_ptr<AudioClip>)> act);
};
