/*
 * Packs each StartParticle variant into one Request, which a single routine carries from the load
 * to the removal of the copy. The placement value tells that routine which pose fields apply and
 * whether a parent is required. Run is static and owns its request, so it reaches the manager only
 * through Instance(), and it holds parent and copy by handles that can be tested after a wait.
 */
#include "services/ParticleManager.h"

#include <memory>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "services/Const.h"

GAME_COMPONENT(ParticleManager);

void ParticleManager::StartParticle(std::string obj, Vec3 pos, Quat rot, float time) {
    Begin({std::move(obj), Placement::PositionRotation, pos, rot, time, nullptr});
}

void ParticleManager::StartParticle(std::string obj, Vec3 pos, float time) {
    Begin({std::move(obj), Placement::Position, pos, Quat{1.0f, 0.0f, 0.0f, 0.0f}, time, nullptr});
}

// A null parent becomes an empty handle, which Run treats like a destroyed one: nothing is shown,
// rather than a copy at the root.
void ParticleManager::StartParticle(std::string obj, Vec3 pos, float time, Transform* parent) {
    Begin({std::move(obj), Placement::PositionUnderParent, pos, Quat{1.0f, 0.0f, 0.0f, 0.0f}, time,
           parent ? &parent->gameObject() : nullptr});
}

void ParticleManager::StartParticle(std::string obj, float time, Transform* parent) {
    Begin({std::move(obj), Placement::UnderParent, Vec3{0.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f}, time,
           parent ? &parent->gameObject() : nullptr});
}

void ParticleManager::Begin(Request request) { StartRoutine(Run(std::move(request))); }

Routine ParticleManager::Run(Request request) {
    co_await NextPhysicsStep{};

    const bool underParent =
        request.placement == Placement::PositionUnderParent || request.placement == Placement::UnderParent;
    // A parent variant whose parent is already gone has nowhere to put its copy.
    if (underParent && !request.parent) co_return;

    Ref<GameObject> copy;
    const std::string path = Const::PARTICLE_PATH + request.obj;
    co_await LoadParticle(
        path, [&copy](GameObject* made) { copy = made; }, underParent ? &request.parent->transform() : nullptr);
    if (!copy) co_return;
    // The effect stays loaded: a level load lets go of what nobody holds, and the next
    // race would read it again in the middle of a physics step.
    if (ParticleManager* self = Instance()) {
        // Load is called only for a path not yet in the map, so repeated effects add no further
        // entries.
        if (!self->shown_.contains(path)) self->shown_.emplace(path, Resources::Load<Template>(path));
    }

    Transform& placed = copy->transform();
    switch (request.placement) {
        case Placement::PositionRotation: placed.SetPositionAndRotation(request.pos, request.rot); break;
        case Placement::Position:
        case Placement::PositionUnderParent: placed.SetPosition(request.pos); break;
        case Placement::UnderParent: break;
    }

    co_await NextPhysicsStep{};
    // The copy may go with its parent during this wait, so its handle is tested again before
    // Destroy.
    co_await WaitSeconds{request.time};
    // Lifetime 0: the copy belongs to its parent from now on.
    if (request.time != 0.0f && copy) GameObject::Destroy(copy.Get());
}

Routine ParticleManager::LoadParticle(std::string path, std::function<void(GameObject*)> act, Transform* parent) {
    // After the load an empty handle could mean "no parent asked for" or "parent destroyed". This
    // flag tells them apart: the first makes a copy at the root, the second makes none.
    const bool wantsParent = parent != nullptr;
    Ref<GameObject> parentObject = parent ? &parent->gameObject() : nullptr;
    auto request = Resources::LoadAsync<Template>(path);
    while (!request->isDone()) co_await NextPhysicsStep{};
    // Even a load that is done at once passes this step, so the callback never runs in the step
    // that started the routine.
    co_await NextPhysicsStep{};

    GameObject* copy = nullptr;
    if (std::shared_ptr<Template> loaded = request->asset(); loaded && (!wantsParent || parentObject)) {
        copy = loaded->Instantiate(wantsParent ? &parentObject->transform() : nullptr);
    }
    if (act) act(copy);
}
