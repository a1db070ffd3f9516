#include "services/PreLoader.h"

#include "platform/data/AudioClip.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/scene/Transform.h"
#include "services/DevLog.h"

namespace {

// Polls a request once per physics step; once it is done, one more step passes
// so that the result is always handed over on a step boundary.
template <class T>
Routine AwaitRequest(std::shared_ptr<Resources::Request<T>> request) {
    while (!request->isDone()) co_await NextPhysicsStep{};
    co_await NextPhysicsStep{};
}

}  // namespace

void PreLoader::WarnMissing(const std::string& path) {
    DevLog::LogWarning("This Path: " + path + " may not be found, therefore return null");
}

Routine PreLoader::Load(std::string path, TemplateAct act) {
    return LoadCopy(std::move(path), std::move(act), nullptr, std::nullopt);
}

Routine PreLoader::Load(std::string path, TemplateAct act, Transform* parent) {
    return LoadCopy(std::move(path), std::move(act), parent, std::nullopt);
}

Routine PreLoader::Load(std::string path, TemplateAct act, bool active) {
    return LoadCopy(std::move(path), std::move(act), nullptr, active);
}

Routine PreLoader::Load(std::string path, TemplateAct act, Transform* parent, bool active) {
    return LoadCopy(std::move(path), std::move(act), parent, active);
}

Routine PreLoader::LoadCopy(std::string path, TemplateAct act, Transform* parent, std::optional<bool> active) {
    // The parent may be destroyed while the load is pending: hold it by a handle.
    const bool wantsParent = parent != nullptr;
    Ref<GameObject> parentObject = parent ? &parent->gameObject() : nullptr;
    auto request = Resources::LoadAsync<Template>(path);
    co_await AwaitRequest(request);
    std::shared_ptr<Template> loaded = request->asset();

    GameObject* copy = nullptr;
    if (loaded && (!wantsParent || parentObject)) {
        copy = loaded->Instantiate(wantsParent ? &parentObject->transform() : nullptr);
    } else if (loaded) {
        DevLog::LogWarning("The parent for " + path + " was destroyed while it loaded; no copy is made");
    }
    if (!copy) {
        WarnMissing(path);
        if (act) act(nullptr);
        co_return;
    }
    Ref<GameObject> copyRef(copy);
    if (act) act(copy);
    // The callback may have destroyed the copy; then there is no flag to set.
    if (active && copyRef) copyRef->SetActive(*active);
}

Routine PreLoader::LoadRaw(std::string path, std::function<void(std::shared_ptr<Template>)> act) {
    auto request = Resources::LoadAsync<Template>(path);
    co_await AwaitRequest(request);
    std::shared_ptr<Template> loaded = request->asset();
    if (!loaded) WarnMissing(path);
    if (act) act(loaded);
}

Routine PreLoader::LoadAudio(std::string path, std::function<void(std::shared_ptr<AudioClip>)> act) {
    auto request = Resources::LoadAsync<AudioClip>(path);
    co_await AwaitRequest(request);
    std::shared_ptr<AudioClip> clip = request->asset();
    if (!clip) WarnMissing(path);
    if (act) act(clip);
}
