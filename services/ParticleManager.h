#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "services/SingletonBehaviour.h"

class GameObject;
class Template;
class Transform;

/// Shows the game's short effects (hit sparks, coin sparkles, explosions, finish
/// confetti): each request loads the effect template "Prefabs/VFX/<name>"
/// asynchronously, makes its own copy, places it, and destroys it after `time`
/// seconds of game time. Nothing is pooled; the templates shown once stay loaded.
///
/// Timing of one request: one physics step passes, the load is awaited (it hands
/// the copy over on a step boundary), the copy is placed, one more physics step
/// passes, then `time` seconds of game time. A copy asked for with `time` 0 is
/// never destroyed here: it lives until its parent goes. A name with no template
/// shows nothing and logs nothing. Nothing happens while the time scale is 0.
class ParticleManager : public SingletonBehaviour<ParticleManager> {
public:
    /// At the scene root, at world `pos` and world `rot`.
    void StartParticle(std::string obj, Vec3 pos, Quat rot, float time);
    /// At the scene root, at world `pos`, keeping the template's rotation.
    void StartParticle(std::string obj, Vec3 pos, float time);
    /// Under `parent`, at world `pos`, keeping the template's local rotation.
    void StartParticle(std::string obj, Vec3 pos, float time, Transform* parent);
    /// Under `parent`, keeping the template's local position and rotation.
    void StartParticle(std::string obj, float time, Transform* parent);

    /// A routine (not started) that copies the template at `path` under `parent`
    /// (keeping its local pose; at the root when `parent` is null) and hands the copy
    /// to `act`, on a physics-step boundary at least one step after it starts. A
    /// missing template, or a parent destroyed meanwhile, gives `act` null, silently.
    static Routine LoadParticle(std::string path, std::function<void(GameObject*)> act, Transform* parent);

private:
    enum class Placement { PositionRotation, Position, PositionUnderParent, UnderParent };
    struct Request {
        std::string obj;
        Placement placement = Placement::Position;
        Vec3 pos{0.0f};
        Quat rot{1.0f, 0.0f, 0.0f, 0.0f};
        float time = 0.0f;
        Ref<GameObject> parent;
    };

    void Begin(Request request);
    static Routine Run(Request request);

    std::map<std::string, std::shared_ptr<Template>> shown_;
};
