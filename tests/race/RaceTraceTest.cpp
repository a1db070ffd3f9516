/*
 * Prints how the car moves over time for a person to read; both tests carry the DISABLED_ prefix,
 * so GoogleTest skips them unless disabled tests are asked for, and neither checks how the car
 * drives.
 */
#include <cstdio>
#include <cstdlib>

#include "RaceFixture.h"
#include "race/RaceAutopilot.h"
#include "race/TestFinishGauge.h"

TEST_F(RaceTest, DISABLED_Trace) {
    LevelController* level = RaceTestScene::Build(true);
    ASSERT_NE(level, nullptr);
    gm = GameManager::Instance();
    PlayerMovement* p = level->playerMovement.Get();
    for (int f = 0; f < 60 * 40; ++f) {
        engine.Tick(1.0 / 60.0);
        // One row per 15 frames is four a second, so the full 40 seconds give at most 160 rows.
        if (f % 15 == 0 && p && p->rb) {
            const Vec3 at = p->rb->position();
            const Vec3 v = p->rb->velocity();
            std::printf("t=%5.2f pos=(%6.2f %7.2f %7.2f) v=(%6.2f %6.2f %6.2f) speed=%5.1f hold=%d fly=%.2f gr=%d fin=%d fg=%d stop=%d die=%d rank=%d ts=%.1f\n",
                        f / 60.0, at.x, at.y, at.z, v.x, v.y, v.z, p->speed, p->isHold, p->flyTimer, p->IsGrounded(),
                        p->isFinish, p->isFinishGround, p->isStop, p->isDie, gm->TempRank, Time::timeScale());
        }
        if (!gm->IsGameplay && p && (p->isStop || p->isDie)) break;
    }
    std::printf("multiplier %.2f rank %d money %d kills %d\n", gm->TempMultiplier, gm->TempRank, gm->TempMoney, gm->TempKill);
}

// Drag a third of the window width over 0.3 s and see how the car crosses the road.
TEST_F(RaceTest, DISABLED_SteerTrace) {
    const char* env = std::getenv("TURN");
    PlayerMovement& p = FlatRoad({-7.0f, 0.5f, 0.0f});
    // FlatRoad has to run first, since it sets gm. Text that holds no number makes strtof return
    // 0, and turnSpeed with it.
    if (env) gm->turnSpeed = std::strtof(env, nullptr);
    finger.PressAt(100, 300);
    Run(1.0);
    const float start = p.rb->position().x;
    for (int f = 0; f < 120; ++f) {
        // Frames 0 to 17 move the finger 10 pixels each, from 100 to 280; it then stays down at
        // 280 while the trace runs on.
        if (f < 18) finger.MoveTo(100 + 10.0f * (f + 1), 300);
        engine.Tick(1.0 / 60.0);
        if (f % 3 == 0)
            std::printf("t=%.2f x=%.2f vx=%.2f moved=%.2f\n", f / 60.0, p.rb->position().x, p.rb->velocity().x,
                        p.rb->position().x - start);
    }
}
