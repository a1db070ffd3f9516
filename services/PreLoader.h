#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

class AudioClip;
class Template;
class Transform;

/// Loads a resource by path in the background and hands the result to a callback.
/// Every operation returns a routine that the caller runs (normally awaits inside
/// its own routine). The routine polls the load once per physics step, so the
/// callback runs exactly once, on a physics-step boundary at least one step after
/// the start, and never while the time scale is 0. A missing resource logs
/// "This Path: <path> may not be found, therefore return null" and the callback
/// gets empty. Nothing is cached here: every instantiating load makes a new copy.
/// If the caller's routine ends first (its component destroyed or stopped), the
/// callback does not run and no copy is made.
///
/// Declared as a component for the game's conventions; never instantiated.
class PreLoader : public Component {
public:
    /// Receives the copy, or nullptr.
    using TemplateAct = std::function<void(GameObject*)>;

    /// A copy at the scene root with the template's own pose.
    static Routine Load(std::string path, TemplateAct act);
    /// A copy under `parent` keeping the template's local pose.
    static Routine Load(std::string path, TemplateAct act, Transform* parent);
    /// As Load(path, act); after `act` returns, the copy's active flag is set to `active`.
    static Routine Load(std::string path, TemplateAct act, bool active);
    /// As Load(path, act, parent); after `act` returns, the copy's active flag is set to `active`.
    static Routine Load(std::string path, TemplateAct act, Transform* parent, bool active);
    /// The loaded template itself, not a copy.
    static Routine LoadRaw(std::string path, std::function<void(std::shared_ptr<Template>)> act);
    static Routine LoadAudio(std::string path, std::function<void(std::shared_ptr<AudioClip>)> act);

    /// The first component of class T on `obj`, or nullptr (also for no object).
    template <class T>
    static T* Get(GameObject* obj) {
        return obj ? obj->GetComponent<T>() : nullptr;
    }

private:
    static Routine LoadCopy(std::string path, TemplateAct act, Transform* parent, std::optional<bool> active);
    static void WarnMissing(const std::string& path);
};
