/*
 * Checks how rivals start, cruise, catch up, get rammed and die, and how placings and the finish
 * multiplier come out. The fixture builds the race scene, takes gm from it and requires eight
 * rivals, on which the expected placings rest. Tests set gm->IsGameplay themselves, because it
 * decides whether rivals start and whether Die has any effect. Driving and collisions need the
 * engine to be advanced by Run or Step before the bodies are read, while Die, DriveSpeed and
 * GetMultiplier are also called directly.
 */
#include <tuple>

#include "RaceFixture.h"

namespace {

class RivalTest : public RaceTest {
protected:
    LevelController* level = nullptr;
    void SetUp() override {
        RaceTest::SetUp();
        level = RaceTestScene::Build(false);
        ASSERT_NE(level, nullptr);
        gm = GameManager::Instance();
        // Eight rivals and the player make nine places, so 9 is the worst. A failed assertion here
        // also keeps the test body from running and indexing into level->enemies.
        ASSERT_EQ(level->enemies.size(), 8u);
    }
    EnemyMovement& Rival(int i) { return *level->enemies[static_cast<size_t>(i)]; }
};

TEST_F(RivalTest, RivalsWaitForTheRaceThenCruiseInsideTheirBand) {
    gm->IsGameplay = false;
    Run(1.0);
    for (auto& rival : level->enemies) {
        EXPECT_FALSE(rival->isStart);
        EXPECT_NEAR(rival->rb->velocity().z, 0.0f, 0.5f) << "not driven before the start";
        EXPECT_GE(rival->speed, level->minSpeedEnemy);
        EXPECT_LE(rival->speed, level->maxSpeedEnemy);
    }
    gm->IsGameplay = true;
    float widest = 0.0f;
    for (int f = 0; f < 180; ++f) {
        engine.Tick(1.0 / 60.0);
        for (auto& rival : level->enemies) widest = std::max(widest, std::abs(rival->transform().position().x));
    }
    for (auto& rival : level->enemies) {
        EXPECT_TRUE(rival->isStart);
        // Wrecked and airborne rivals are left out, as their forward velocity need not match
        // speed.
        if (!rival->isDie && rival->IsGrounded()) {
            EXPECT_NEAR(rival->rb->velocity().z, rival->speed, 2.0f);
        }
    }
    // Frame code sees the body after the steps and before the clamp of the next drive.
    EXPECT_LE(widest, EnemyMovement::kSideLimit + 1.0f);

    // A rival that has started keeps driving after the race has ended.
    gm->IsGameplay = false;
    const float z = Rival(0).transform().position().z;
    Run(0.5);
    EXPECT_GT(Rival(0).transform().position().z, z + 5.0f);
}

TEST_F(RivalTest, DestroyedRivalsTakeTheWorstPlacingsInTurn) {
    gm->IsGameplay = true;
    // TempKill holds the worst placing still free: each death takes it and lowers it by one, so
    // from 9 three deaths hand out 9, 8 and 7 and leave 6.
    for (int i = 0; i < 3; ++i) Rival(i).Die(Rival(i).transform().position());
    EXPECT_EQ(Rival(0).rank, 9);
    EXPECT_EQ(Rival(1).rank, 8);
    EXPECT_EQ(Rival(2).rank, 7);
    EXPECT_EQ(gm->TempKill, 6);
    Rival(0).Die(Vec3(0.0f));
    EXPECT_EQ(Rival(0).rank, 9) << "a wreck cannot die twice";
    gm->IsGameplay = false;
    Rival(3).Die(Vec3(0.0f));
    EXPECT_FALSE(Rival(3).isDie) << "nor a rival once the race is over";
    EXPECT_EQ(gm->TempKill, 6);
}

TEST_F(RivalTest, RammingARivalDestroysItAndThrowsItClear) {
    gm->IsGameplay = true;
    Step(3);
    PlayerMovement& car = *level->playerMovement;
    EnemyMovement& rival = Rival(0);
    car.rb->SetPosition(rival.transform().position() + Vec3(0.0f, 0.0f, -3.0f));
    car.rb->SetVelocity({0.0f, 0.0f, 50.0f});
    const float ground = rival.transform().position().y;
    float highest = ground;
    Quat before = rival.followed->rotation();
    for (int f = 0; f < 18; ++f) {
        Run(1.0 / 60.0);
        // Refreshed only until the hit, so the angle checked below measures the wreck's tumbling
        // and not the turning of normal driving. The peak height is tracked on each frame because
        // the wreck may already be falling at the end.
        if (!rival.isDie) before = rival.followed->rotation();
        highest = std::max(highest, rival.transform().position().y);
    }
    EXPECT_TRUE(rival.isDie);
    EXPECT_EQ(rival.rank, 9);
    EXPECT_FLOAT_EQ(rival.speed, 0.0f);
    EXPECT_GT(glm::length(rival.rb->velocity()), 10.0f) << "the hit throws the wreck";
    // It reads as a hit: thrown up, tumbling with its model.
    EXPECT_GT(highest, ground + 1.0f) << "thrown into the air";
    EXPECT_GT(math::Angle(rival.followed->rotation(), before), 20.0f) << "the model spins with the wreck";
    EXPECT_EQ(rival.rb->constraints, RigidbodyConstraints::None);
}

TEST_F(RivalTest, RivalsFarBehindCatchUpBoundedAndNeverPastThePlayer) {
    gm->IsGameplay = true;
    Step(3);
    PlayerMovement& car = *level->playerMovement;
    EnemyMovement& rival = Rival(0);
    ASSERT_GT(rival.catchUpGain, 0.0f) << "the rival template sets a catch-up";
    // The player in another lane, so that standing level with the rival is no ram.
    const Vec3 rivalAt = rival.transform().position();
    const Vec3 at{rivalAt.x > 0.0f ? rivalAt.x - 8.0f : rivalAt.x + 8.0f, rivalAt.y, rivalAt.z};
    struct Case {
        float playerAhead;  // units the player is ahead of the rival
        float lowest, highest;  // extra speed expected
    };
    const Case cases[] = {
        {-20.0f, 0.0f, 0.0f},                                   // the player behind: plain cruising
        {rival.catchUpFrom, 0.0f, 0.0f},                        // on the player's tail: no more
        {rival.catchUpFrom + 10.0f, 0.5f, rival.catchUpMax},   // a little behind: a little faster
        {400.0f, rival.catchUpMax, rival.catchUpMax},           // far behind: the bound
    };
    for (const Case& c : cases) {
        // at.z equals rivalAt.z, so the sum comes to the rival's current z plus playerAhead,
        // however far it has driven since. With a start at 10, the rival now at 12 and playerAhead
        // 400, the car goes to 412.
        car.rb->SetPosition(at + Vec3(0.0f, 0.0f, c.playerAhead + rival.transform().position().z - rivalAt.z));
        Step();
        ASSERT_FALSE(rival.isDie);
        const float extra = rival.DriveSpeed() - rival.speed;
        EXPECT_GE(extra, c.lowest - 1e-3f) << c.playerAhead;
        EXPECT_LE(extra, c.highest + 1e-3f) << c.playerAhead;
    }
    // The gap is still about 400, where the last case gave the full extra, so the drop to plain
    // speed comes from the flag. isPortal is cleared before isFinish is set, to test each alone.
    car.isPortal = true;
    EXPECT_FLOAT_EQ(rival.DriveSpeed(), rival.speed) << "no catch-up while the rivals are frozen";
    car.isPortal = false;
    car.isFinish = true;
    EXPECT_FLOAT_EQ(rival.DriveSpeed(), rival.speed) << "nor after the player's finish";
}

TEST_F(RivalTest, TheMultiplierMeasuresFromTheStagesFinishMarker) {
    const float finish = level->finishLine->position().z;
    EXPECT_FLOAT_EQ(level->GetMultiplier(finish + 100.0f), 2.0f);
    // A stop short of the marker still yields 1.
    EXPECT_FLOAT_EQ(level->GetMultiplier(finish - 50.0f), 1.0f);
}

}  // namespace
