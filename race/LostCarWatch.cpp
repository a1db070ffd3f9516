/*
 * Watches the player car on physics steps and calls PlayerMovement::Die on the same object when
 * the race could otherwise go on without end. The first step of running play measures the lowest
 * ground and sets the anchor; from then on the height is checked first, then the distance from the
 * anchor. While play is off, or the car is wrecked or stopped, the still timer is held at zero, so
 * it measures one unbroken stretch of play.
 */
#include "race/LostCarWatch.h"

#include <algorithm>
#include <limits>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "race/PlayerMovement.h"
#include "race/RaceContent.h"

namespace {

/// The lowest world height of a box of local corners `min`..`max` placed by `t`.
float LowestCorner(const Transform& t, const Vec3& min, const Vec3& max) {
    float lowest = std::numeric_limits<float>::infinity();
    // The bits of `corner` pick min or max per axis: 5 (binary 101) gives max.x, min.y, max.z. All
    // eight are tried because rotation can make any of them the lowest.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local{corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z};
        lowest = std::min(lowest, t.TransformPoint(local).y);
    }
    return lowest;
}

}  // namespace

// Mesh bounds enclose the road, so on a slope the result can lie below the real surface; that only
// delays the fall check.
float LostCarWatch::LowestGround(const Scene& scene) {
    float lowest = std::numeric_limits<float>::infinity();
    scene.Visit([&](GameObject& go) {
        if (go.layer != RaceLayers::Road && go.layer != RaceLayers::FinishGround) return true;
        for (MeshCollider* mesh : go.GetComponents<MeshCollider>()) {
            if (!mesh->enabled() || !mesh->sharedMesh() || mesh->sharedMesh()->vertexCount() == 0) continue;
            Vec3 min, max;
            mesh->sharedMesh()->Bounds(min, max);
            lowest = std::min(lowest, LowestCorner(go.transform(), min, max));
        }
        for (BoxCollider* box : go.GetComponents<BoxCollider>()) {
            // Triggers hold nothing up, so they are not ground.
            if (!box->enabled() || box->isTrigger()) continue;
            lowest = std::min(lowest, LowestCorner(go.transform(), box->center() - box->size() * 0.5f,
                                                   box->center() + box->size() * 0.5f));
        }
        return true;
    });
    return lowest;
}

void LostCarWatch::FixedUpdate() {
    PlayerMovement* player = GetComponent<PlayerMovement>();
    const GameManager* gm = GameManager::Instance();
    if (!player || !gm || !gm->IsGameplay || player->isDie || player->isStop) {
        stillSeconds_ = 0.0f;
        anchor_ = transform().position();
        return;
    }
    if (!measured_) {
        // Once, when the race runs: the stage and the shortcut piece stand by then.
        measured_ = true;
        // Where the car starts counts as well: with no road at all it still falls from there.
        lowestGround_ = std::min(LowestGround(Engine::Current()->scene()), transform().position().y);
        anchor_ = transform().position();
    }
    const Vec3 at = transform().position();
    // With the lowest ground at y -12, the car is wrecked once it is below -42.
    if (at.y < lowestGround_ - kFallMargin) {
        Log::Warning("the player car fell below every road (at y " + std::to_string(at.y) + "); it is wrecked");
        player->Die();
        return;
    }
    // The anchor moves only when the car is more than 1 unit from it, so slow progress adds up: at
    // 0.3 units a step the fourth step resets the timer. Rocking in place does not.
    if (player->isFinishGround || glm::distance(at, anchor_) > kStillDistance) {
        // On the finish ground the car's own stop ends the race.
        anchor_ = at;
        stillSeconds_ = 0.0f;
        return;
    }
    stillSeconds_ += Time::deltaTime();
    if (stillSeconds_ >= kStillSeconds) {
        Log::Warning("the player car stood still for " + std::to_string(static_cast<int>(kStillSeconds)) +
                     " s away from the finish; it is wrecked");
        // Die sets isDie, so the next step takes the early return and the car is not wrecked
        // twice.
        player->Die();
    }
}

GAME_COMPONENT(LostCarWatch);
