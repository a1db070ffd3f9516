#include "services/PreLoader.h"

#include "core/DevLog.h"
#include "platform/AudioClip.h"
#include "platform/Resources.h"

Routine PreLoader::LoadAudio(std::string path, std::function<void(std::shared_ptr<AudioClip>)> act) {
    std::shared_ptr<AudioClip> clip;
    auto request = Resources::LoadAsync<AudioClip>(path);
    while (true) {
        if (request->isDone()) {
            clip = request->asset();
            co_await NextPhysicsStep{};
            break;
        }
        co_await NextPhysicsStep{};
    }
    if (!clip) DevLog::LogWarning("This Path: " + path + " may not be found, therefore return null");
    if (act) act(clip);
}
