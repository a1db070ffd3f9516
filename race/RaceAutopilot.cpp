/*
 * Each update reads the player car's state and queues pointer events that press, drag or lift one
 * pretend finger. `down_` and `fingerX_` remember where that finger is between updates, so presses
 * and lifts must go through the helpers that keep them current. After the finish, steering stops
 * and a single timed tap takes over.
 */
#include "race/RaceAutopilot.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"

namespace {
constexpr float kFingerY = 300.0f;
}

PlayerMovement* RaceAutopilot::Player() const {
    LevelController* level = GameManager::Instance()->LevelController.Get();
    return level ? level->playerMovement.Get() : nullptr;
}

// The last entry in list order that has been reached wins, so `lanes` must be sorted by rising
// `fromZ`. With {-1e9, 0} and {100, 3}, z = 50 gives 0 and z = 150 gives 3; before the first entry
// the result is 0.
float RaceAutopilot::LaneX(float z) const {
    float x = 0.0f;
    for (const Lane& lane : lanes) {
        if (z >= lane.fromZ) x = lane.x;
    }
    return x;
}

void RaceAutopilot::PressAt(float x) {
    fingerX_ = x;
    down_ = true;
    Engine::Get().input().QueuePointerDown({x, kFingerY});
}

void RaceAutopilot::MoveTo(float x) {
    fingerX_ = x;
    Engine::Get().input().QueuePointerMove({x, kFingerY});
}

void RaceAutopilot::Release() {
    down_ = false;
    Engine::Get().input().QueuePointerUp({fingerX_, kFingerY});
}

void RaceAutopilot::Update() {
    GameManager* gm = GameManager::Instance();
    PlayerMovement* player = Player();
    if (!player || !player->rb || player->isDie) return;
    if (player->isFinish) {
        if (down_) Release();
        // A negative timer means the finish has not been seen yet. Counting starts from zero here,
        // so a `tapAfter` of 0 taps in the first finished update.
        if (finishTimer_ < 0.0f) finishTimer_ = 0.0f;
        finishTimer_ += Time::deltaTime();
        if (!tapped_ && tapAfter >= 0.0f && finishTimer_ >= tapAfter) {
            tapped_ = true;
            const float x = windowWidth * 0.5f;
            Engine::Get().input().QueuePointerDown({x, kFingerY});
            Engine::Get().input().QueuePointerUp({x, kFingerY});
        }
        return;
    }
    if (!gm->IsGameplay) return;
    const bool grounded = player->IsGrounded();
    const bool lateDive = diveAfter >= 0.0f && player->flyTimer >= diveAfter;
    if (!grounded && !diveInAir && !lateDive) {
        if (down_) Release();
        return;
    }
    // A drag needs a starting point, so this update just presses in the middle and steering begins
    // in a later one.
    if (!down_) {
        PressAt(windowWidth * 0.5f);
        return;
    }
    // Steer: the sideways speed wanted towards the lane, reached by dragging.
    Rigidbody& body = *player->rb;
    const Vec3 at = body.position();
    const float target = LaneX(at.z) + player->maxX;
    // With the default gain of 3 and limit of 18, a lane 2 units away asks for speed 6, and one 10
    // units away asks for 18 instead of 30.
    const float wanted = std::clamp((target - at.x) * laneGain, -maxLateral, maxLateral);
    const float error = wanted - body.velocity().x;
    // Estimated sideways speed gained per pixel dragged. The two floors keep a tiny mass or turn
    // speed from causing a division by zero here or below.
    const float perPixel = std::max(gm->turnSpeed * 0.02f / std::max(body.mass, 1e-6f), 1e-4f);
    // Corrects half the error per update, at most 40 pixels: an error of 6 at 0.1 per pixel drags
    // 30.
    const float pixels = std::clamp(error / perPixel * 0.5f, -40.0f, 40.0f);
    float x = fingerX_ + pixels;
    if (x < 10.0f || x > windowWidth - 10.0f) {
        // Out of room: lift and put the finger down again in the middle.
        Release();
        // `Release` cleared `down_`, so the new press waits for a later update.
        return;
    }
    if (pixels != 0.0f) MoveTo(x);
}

GAME_COMPONENT(RaceAutopilot, field("diveInAir", &RaceAutopilot::diveInAir), field("tapAfter", &RaceAutopilot::tapAfter));
