/*
 * Puts a car into contact with zones, pads, coins, portals and the finish line, and checks what
 * each does to its speed, streak, trails and race state. Most tests set the car's fields directly,
 * create a trigger at its position with TriggerAt and take one physics step, in which the contact
 * is handled. Several start the car 300 units up so that it is in the air and the flight timer can
 * be set freely. The portal test uses the whole scene instead, because it needs the shortcut piece
 * and the rivals.
 */
#include "RaceFixture.h"
#include "race/LevelControllerShortcut.h"

namespace {

// One landing: the seconds of flight, whether the finger is down, and whether the zone takes
// effect and wrecks the car.
struct ZoneCase {
    float flight;
    bool fingerDown;
    bool counts;
    bool crashes;
};

class LandingOnDecrease : public RaceTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(LandingOnDecrease, CountsOnlyAfterHalfASecondAndCrashesWithTheFingerDown) {
    const ZoneCase& c = GetParam();
    PlayerMovement& car = FlatRoad({0.0f, 300.0f, 0.0f});
    Step(2);
    // Pressed before a step of its own, so the car already knows about the finger when it touches
    // the zone.
    if (c.fingerDown) finger.PressAt(270, 300);
    Step();
    // Speed, streak and trails start at values that a landing which counts must change; otherwise
    // it would look the same as one that does not.
    car.speed = 40.0f;
    car.streak = 3;
    car.NormalTrailsOn();
    // For the 0.5 cases this is 0.48, which the step brings to 0.5, so exactly half a second
    // already counts.
    car.flyTimer = c.flight - 0.02f;  // the next step adds its own 0.02 of flight
    TriggerAt("Decrease", car.transform().position());
    Step();
    EXPECT_EQ(car.speed == car.minSpeed, c.counts);
    EXPECT_EQ(car.streak == 0, c.counts);
    // A crash removes the model, so the trails are looked at only when the car survives.
    if (!c.crashes) {
        EXPECT_EQ(AnyActive(car.carTrail->carTrail), !c.counts);
    }
    EXPECT_EQ(car.isDie, c.crashes);
    EXPECT_EQ(car.skin.IsEmpty(), c.crashes) << "a crash removes the model";
    EXPECT_EQ(gm->IsGameplay, !c.crashes) << "a crash ends the race";
    if (c.crashes) {
        EXPECT_EQ(gm->TempRank, gm->TempKill);
        EXPECT_EQ(car.rb->constraints, RigidbodyConstraints::FreezeAll);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LandingOnDecrease,
                         ::testing::Values(ZoneCase{0.4f, false, false, false}, ZoneCase{0.4f, true, false, false},
                                           ZoneCase{0.5f, false, true, false}, ZoneCase{0.5f, true, true, true}),
                         [](const auto& info) {
                             // The limit of 0.45 merely separates the two flights used, 0.4 and
                             // 0.5. The name must be unique and made of letters, digits and
                             // underscores, for example long_flight_held.
                             return std::string(info.param.flight < 0.45f ? "short" : "long") + "_flight_" +
                                    (info.param.fingerDown ? "held" : "free");
                         });

TEST_F(RaceTest, IncreaseIsCappedAtTheTopSpeedAndTheBoostPadIsNot) {
    PlayerMovement& car = FlatRoad({0.0f, 300.0f, 0.0f});
    Step(2);
    // Only 3 below the top, so that the zone's gain would go past it and the cap shows.
    car.speed = gm->maxSpeed - 3.0f;
    car.flyTimer = 0.6f;
    TriggerAt("Increase", car.transform().position());
    Step();
    EXPECT_FLOAT_EQ(car.speed, gm->maxSpeed);

    car.speed = gm->maxSpeed;
    // Placed at the followed object, not at the car's own transform. The pad adds its 4 on top of
    // the maximum.
    TriggerAt("Booster", car.followed->position(), Vec3(4.0f, 6.0f, 4.0f));
    Step();
    EXPECT_FLOAT_EQ(car.speed, gm->maxSpeed + 4.0f);

    // After a short flight the speed-up zone does nothing.
    car.speed = 30.0f;
    car.flyTimer = 0.1f;
    TriggerAt("Increase", car.transform().position() + Vec3(0.0f, -2.0f, 0.0f));
    Step();
    EXPECT_FLOAT_EQ(car.speed, 30.0f);
}

TEST_F(RaceTest, JumpsCountAboveThirtyAndTheFourthLightsTheFireTrails) {
    PlayerMovement& car = FlatRoad({0.0f, 300.0f, 0.0f});
    Step(2);
    float y = 300.0f;
    // Makes one jump at the given speed. Each goes 20 units lower than the last, at 280, 260 and
    // so on, so the car leaves the old trigger behind and enters a fresh one. The velocity is
    // cleared so that the fall does not build up between jumps.
    auto jump = [&](float speed) {
        car.speed = speed;
        y -= 20.0f;
        car.rb->SetPosition({0.0f, y, 0.0f});
        car.rb->SetVelocity(Vec3(0.0f));
        TriggerAt("Jump", {0.0f, y, 0.0f}, Vec3(2.0f));
        Step();
    };
    // Starts with a streak and lit trails, so that the jump at exactly 30 has something to reset.
    car.streak = 2;
    car.NormalTrailsOn();
    jump(30.0f);
    EXPECT_EQ(car.streak, 0) << "exactly 30 is not fast enough";
    EXPECT_FALSE(AnyActive(car.carTrail->carTrail));
    for (int i = 1; i <= 3; ++i) {
        jump(30.01f);
        EXPECT_EQ(car.streak, i);
        EXPECT_TRUE(AnyActive(car.carTrail->carTrail));
        EXPECT_FALSE(AnyActive(car.carTrail->fireTrail));
    }
    // The fourth jump in a row swaps the trails: fire comes on and the normal ones go off.
    jump(30.01f);
    EXPECT_EQ(car.streak, 4);
    EXPECT_TRUE(AnyActive(car.carTrail->fireTrail));
    EXPECT_FALSE(AnyActive(car.carTrail->carTrail));
}

TEST_F(RaceTest, CoinsAreTakenOnceEach) {
    PlayerMovement& car = FlatRoad();
    Step(5);
    for (int i = 0; i < 10; ++i) {
        // Held as a Ref, which becomes empty once the object is destroyed, so it can still be
        // asked afterwards.
        Ref<GameObject> coin = TriggerAt("Coin", car.followed->position(), Vec3(1.0f));
        Step();
        // A taken coin is gone by the end of the frame that took it.
        EXPECT_TRUE(coin.IsEmpty());
        Step();
    }
    // Ten coins at 20 each. A coin taken twice would push the sum above 200.
    EXPECT_EQ(gm->TempMoney, 200);
}

// Through the entry portal the sideways offset carries over and the speed restarts;
// through the exit the car is back on the stage, and the entry sound plays again.
TEST_F(RaceTest, PortalsMoveTheCarAndResetItsSpeed) {
    StartScene();
    // Needed for the Played counts below.
    LoadSounds();
    LevelController* level = RaceTestScene::Build(false);
    ASSERT_NE(level, nullptr);
    PlayerMovement& car = *level->playerMovement;
    Step(5);
    LevelControllerShortcut& shortcut = *gm->LevelControllerShortcut;
    Transform& entry = *level->portalEnter;

    car.speed = 45.0f;
    car.rb->SetPosition(entry.position() + Vec3(-1.5f, -1.0f, -8.0f));
    car.rb->SetVelocity({0.0f, 0.0f, 45.0f});
    Step(4);  // the model follows the body at the start of every step
    // Stand the model at the portal, 1.5 units toward negative x from its centre.
    car.rb->SetPosition(entry.position() + Vec3(-1.5f, 0.0f, 0.0f));
    // Without gravity and speed the car stays at the portal while the steps detect the contact.
    car.rb->useGravity = false;
    car.rb->SetVelocity(Vec3(0.0f));
    Step(2);
    ASSERT_TRUE(car.isPortal);
    // The side limit moves with the car: -5000 in the shortcut piece, and 0 again after the exit.
    EXPECT_FLOAT_EQ(car.maxX, -5000.0f);
    EXPECT_FLOAT_EQ(car.speed, car.minSpeed);
    const Vec3 spawn = shortcut.spawnPoint->position();
    // The car entered 1.5 to the side of the portal's centre and comes out 1.5 to the side of the
    // spawn point.
    EXPECT_NEAR(car.rb->position().x, spawn.x - 1.5f, 0.05f);
    EXPECT_NEAR(car.rb->position().z, spawn.z, 2.0f);
    EXPECT_EQ(Played(SFX::PORTAL_ENTER), 1);

    // The rivals stand still while the car is in the shortcut piece.
    Run(0.5);
    for (auto& rival : level->enemies) {
        // An entry can be empty or a wrecked rival, and neither says anything about the freeze.
        if (!rival || rival->isDie) continue;
        EXPECT_EQ(rival->rb->velocity(), Vec3(0.0f));
        EXPECT_EQ(rival->rb->constraints, RigidbodyConstraints::FreezeAll);
    }

    car.speed = 45.0f;
    car.rb->SetPosition(shortcut.portalExit->position());
    Step(2);
    EXPECT_FALSE(car.isPortal);
    EXPECT_FLOAT_EQ(car.maxX, 0.0f);
    EXPECT_NEAR(car.rb->position().z, level->portalExit->position().z, 2.0f);
    EXPECT_FLOAT_EQ(car.speed, car.minSpeed);
    EXPECT_EQ(Played(SFX::PORTAL_ENTER), 2);
    EXPECT_EQ(Played(SFX::PORTAL_EXIT), 0);
    Run(0.2);
    int driving = 0;
    // Adds 1 for each living rival that is no longer frozen. One is enough, as others may have
    // been wrecked by now.
    for (auto& rival : level->enemies) driving += rival && !rival->isDie && rival->rb->constraints != RigidbodyConstraints::FreezeAll;
    EXPECT_GT(driving, 0) << "the rivals drive on once the car is back";
}

TEST_F(RaceTest, TheFinishLineGivesTheFinishOrderAndStartsTheSlowMotion) {
    PlayerMovement& car = FlatRoad();
    Step(5);
    // The rank of 2 is deliberately wrong: the finish takes the rank from FinishCount, which is 1,
    // and then raises the count for the next car.
    gm->TempRank = 2;
    gm->FinishCount = 1;
    // Holds the finger down, so that isHold turning false below is the finish line's doing.
    finger.PressAt(270, 300);
    Step();
    TriggerAt("FinishLine", car.transform().position(), Vec3(20.0f, 10.0f, 1.0f));
    Step();
    EXPECT_EQ(gm->TempRank, 1) << "first over the line, whatever the ranking said";
    EXPECT_EQ(gm->FinishCount, 2);
    EXPECT_TRUE(car.isFinish);
    EXPECT_FALSE(car.isHold);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // The fixed step shrinks with the time scale, 0.02 * 0.2 = 0.004, so physics still steps as
    // often per real second and the slow motion stays smooth.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.004f);
}

}  // namespace
