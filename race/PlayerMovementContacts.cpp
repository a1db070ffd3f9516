// The player car body's contacts with the track: finish line, landing zones,
// jump ramps, the rivals' position checkers, and the finish ground.
#include "core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "race/CameraEffects.h"
#include "race/EnemyMovement.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/RaceContent.h"
#include "race/RaceDisplay.h"
#include "race/RaceScreens.h"

namespace {
/// A landing zone counts only after this much flight.
constexpr float kZoneFlight = 0.5f;
/// Speed a jump must be taken above to count for the streak.
constexpr float kStreakSpeed = 30.0f;
// Speed an Increase zone adds, up to maxSpeed.
constexpr float kIncreaseStep = 8.0f;
/// A landing after this much flight shakes the camera.
constexpr float kHardLandingFlight = 0.7f;

// Takes the flight time as an argument, so callers must pass flyTimer before they zero it. A 0.6 s
// flight is enough for a landing zone but too short to shake.
void LandingShake(float flight) {
    if (flight < kHardLandingFlight) return;
    if (CameraEffects* effects = CameraEffects::Active()) effects->Shake(0.3f, 0.22f);
}

RaceDisplay* Display() { return RaceScreens::Gameplay(); }
}  // namespace

void PlayerMovement::OnTriggerEnter(Collider& other) {
    GameManager* gm = GameManager::Instance();
    GameObject& zone = other.gameObject();
    if (zone.CompareTag(RaceTags::FinishLine)) {
        // The rank is the count before this car is added: with FinishCount at 2, the car gets rank
        // 2 and the count becomes 3.
        gm->TempRank = gm->FinishCount;
        gm->FinishCount = gm->FinishCount + 1;
        isFinish = true;
        // ReadPointer keeps this false from now on, because isFinish is set.
        isHold = false;
        if (Transform* label = followPosition.Get()) label->gameObject().SetActive(false);
        Time::SetTimeScale(0.2f);
        // The step shrinks with the time scale: 0.004 s of game time at 0.2 speed is one step per
        // 0.02 real seconds, so the slow motion stays smooth.
        Time::SetFixedDeltaTime(0.004f);
        if (RaceDisplay* display = Display()) display->FinishLineCrossed();
    } else if (zone.CompareTag(RaceTags::Decrease)) {
        // PlayerMovement::FixedUpdate zeroes flyTimer on grounded steps, so driving over a zone
        // has no effect; only a landing from at least 0.5 s of flight counts.
        if (flyTimer < kZoneFlight) return;
        LandingShake(flyTimer);
        streak = 0;
        flyTimer = 0.0f;
        speed = minSpeed;
        TrailsOff();
        // Crash, unlike Die, leaves streak, speed and trails alone, so they must be reset before
        // this call.
        if (isHold) Crash();
    } else if (zone.CompareTag(RaceTags::Increase)) {
        if (flyTimer < kZoneFlight) return;
        LandingShake(flyTimer);
        flyTimer = 0.0f;
        // With maxSpeed at 50, a speed of 46 becomes 50, not 54.
        speed = std::min(speed + kIncreaseStep, maxSpeed);
        if (CameraEffects* effects = CameraEffects::Active()) effects->Kick();
    } else if (zone.CompareTag(RaceTags::PositionChecker)) {
        if (isFinish || !gm->IsGameplay) return;
        Transform* owner = zone.transform().parent();
        EnemyMovement* rival = owner ? owner->gameObject().GetComponentInChildren<EnemyMovement>() : nullptr;
        if (rival) {
            // Each pass through the checker flips the sign, so a second pass restores the earlier
            // value.
            rival->posOffset = -rival->posOffset;
            rival->Position();
        }
        if (LevelController* level = gm->LevelController.Get()) level->Position();
    } else if (zone.CompareTag(RaceTags::Jump)) {
        // The comparison is strict: a jump at exactly 30 breaks the streak. Jumps one to three
        // show the normal trails, the fourth and later ones the fire trails.
        if (speed > kStreakSpeed) {
            ++streak;
            if (RaceDisplay* display = Display()) display->Streak(streak);
            if (streak >= 4) {
                TrailsOff();
                FireTrailsOn();
            } else {
                NormalTrailsOn();
            }
        } else {
            streak = 0;
            TrailsOff();
        }
    }
}

void PlayerMovement::OnCollisionEnter(const Collision& collision) {
    GameObject& other = collision.gameObject();
    if (other.CompareTag(RaceTags::Finish)) {
        TrailsOff();
        // From the next physics step, FixedUpdate calls Brake on account of this flag until isStop
        // is set.
        isFinishGround = true;
        if (Transform* model = followed.Get()) model->SetEulerAngles(Vec3(0.0f));
    } else if (other.CompareTag(RaceTags::Ground)) {
        // A wrecked car has already had the stronger shake from Wreck, so its later ground
        // contacts add none.
        if (!isDie) LandingShake(flyTimer);
        flyTimer = 0.0f;
    }
}
