/*
 * Stands in for the on-screen finish gauge: once the player crosses the finish, a needle angle
 * sweeps with game time until a press or the time-out launches the car. The angle is turned into a
 * launch value, which goes to the player's boost along with the finish camera. The launch also
 * ends slow motion, either at once or after a short real-time delay. A negative timer or
 * restoreAt_ means that nothing is pending.
 */
#include "testscenes/TestFinishGauge.h"

#include <cmath>

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Input.h"
#include "platform/scene/Time.h"
#include "race/CameraMovement.h"
#include "race/LaunchBands.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"

namespace {
/// One sweep from one side to the other, in game seconds (the slow-motion scale).
constexpr float kSweep = 0.2f;
constexpr float kTimeOut = 1.0f;
/// The in-race display punches its panel for this long before normal speed returns.
constexpr float kPunchRealSeconds = 0.3f;
}  // namespace

// A triangle wave with a period of two sweeps, 0.4 s. At 0.05 s phase is 0.25 and the angle -25;
// at 0.3 s phase is 1.5, along folds back to 0.5 and the angle is 0. Negative times count as 0.
float TestFinishGauge::NeedleAngle(float seconds) {
    const float phase = std::fmod(std::max(seconds, 0.0f) / kSweep, 2.0f);
    const float along = phase <= 1.0f ? phase : 2.0f - phase;
    return -50.0f + 100.0f * along;
}

int TestFinishGauge::LaunchValue(float z) {
    // The in-race display's own bands, read as it reads them (0 to 360).
    return launch_bands::ValueAt(math::WrapDegrees(z));
}

void TestFinishGauge::Launch(int value, bool restoreAtOnce) {
    launched = value;
    timer = -1.0f;
    if (restoreAtOnce) {
        Time::SetTimeScale(1.0f);
        Time::SetFixedDeltaTime(0.02f);
    } else {
        // Measured on the real clock, because game time is still slowed while this delay runs.
        restoreAt_ = static_cast<float>(Time::realtimeSinceStartup()) + kPunchRealSeconds;
    }
    GameManager* gm = GameManager::Instance();
    if (CameraMovement* camera = gm->camMove.Get()) camera->FinishCamera();
    LevelController* level = gm->LevelController.Get();
    if (PlayerMovement* player = level ? level->playerMovement.Get() : nullptr) player->BoostPlayer(value);
}

void TestFinishGauge::Update() {
    // Stands ahead of the early returns below, so normal speed comes back even if gameplay ends or
    // the player goes during the delay.
    if (restoreAt_ >= 0.0f && Time::realtimeSinceStartup() >= restoreAt_) {
        restoreAt_ = -1.0f;
        Time::SetTimeScale(1.0f);
        Time::SetFixedDeltaTime(0.02f);
    }
    GameManager* gm = GameManager::Instance();
    if (!gm->IsGameplay) return;
    LevelController* level = gm->LevelController.Get();
    PlayerMovement* player = level ? level->playerMovement.Get() : nullptr;
    if (!player) return;
    // The launched test keeps the gauge from starting again after a launch, since isFinish may
    // still be set.
    if (player->isFinish && timer < 0.0f && launched == 0) timer = 0.0f;
    if (timer < 0.0f) return;
    timer += Time::deltaTime();
    // Tested before the press, so a press in the same frame as the time-out is ignored and the
    // value is 4.
    if (timer >= kTimeOut) {
        Launch(4, true);
        return;
    }
    if (Input::PointerPressed()) Launch(LaunchValue(NeedleAngle(timer)), false);
}

GAME_COMPONENT(TestFinishGauge);
