/*
 * Forwards static calls to the running `PhysicsWorld`, so callers need not hold one. Rays and
 * setters look the world up through `World`, which warns when there is none; the other getters ask
 * `PhysicsWorld::Current` and quietly answer with a default.
 */
#include "platform/physics/Physics.h"

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace {
/// A run without physics says so once, at the first call that needed it.
struct NoWorldWarning {
    bool given = false;
};

PhysicsWorld* World(const char* what) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world) return world;
    // The flag is looked up as a part of the current engine, not kept in a static variable. If no
    // such part is to be had, each call warns again.
    NoWorldWarning* warning = Engine::CurrentPart<NoWorldWarning>();
    if (!warning || !warning->given) {
        if (warning) warning->given = true;
        Log::Warning(std::string("Physics: ") + what + " without a physics world; nothing happens");
    }
    return nullptr;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsWorld* world = World("raycast");
    return world && world->Raycast(origin, direction, &hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
    PhysicsWorld* world = World("raycast");
    // The null hit means the caller only wants to know whether something was struck.
    return world && world->Raycast(origin, direction, nullptr, maxDistance, layerMask);
}

uint64_t Physics::stepCount() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->stepCount() : 0;
}

Vec3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    // The same value a new world starts with, so the answer does not jump when one is created.
    return world ? world->gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vec3& unitsPerSecondSquared) {
    if (PhysicsWorld* world = World("gravity set")) world->SetGravity(unitsPerSecondSquared);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The sense flips here: `ignore` true becomes `collide` false. A valid call makes the world
    // rebuild its proxies, so it is too costly to repeat every frame.
    if (PhysicsWorld* world = World("layer collision set")) world->SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world nothing is ignored, so the answer is false.
    return world && !world->LayersCollide(layerA, layerB);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* world = World("ignored collider pair set")) world->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->IsIgnored(a, b);
}
