/*
 * Drives complete races with the autopilot and checks how each one ends: a normal finish, a
 * destroying portal and a crash on landing. SetUp builds the track and fetches the pilot and the
 * gauge from the driver object. Each test sets the pilot's plan first, then Race ticks frames and
 * notes when the race ended and when the result screen came up. The checks afterwards read the
 * car, gm and those two times.
 */
#include <cmath>

#include "RaceFixture.h"
#include "race/RaceAutopilot.h"
#include "screens/UIManager.h"
#include "testscenes/TestFinishGauge.h"

namespace {

/// Whole races on the test track, driven by the scripted finger, to the result screen.
class WholeRace : public RaceTest {
protected:
    LevelController* level = nullptr;
    RaceAutopilot* pilot = nullptr;
    TestFinishGauge* gauge = nullptr;
    double endedAt = -1.0;  ///< game time the race ended (FinishGame)
    double resultAt = -1.0; ///< game time the result screen was asked for

    void SetUp() override {
        RaceTest::SetUp();
        level = RaceTestScene::Build(true);
        ASSERT_NE(level, nullptr);
        gm = GameManager::Instance();
        GameObject* driver = engine.scene().FindByName("RaceTestDriver");
        pilot = driver->GetComponent<RaceAutopilot>();
        gauge = driver->GetComponent<TestFinishGauge>();
    }

    PlayerMovement& Car() { return *level->playerMovement; }

    /// Runs at 60 frames a second until the result screen shows (or 60 s pass).
    void Race() {
        // If WIN never comes, the loop runs out after 3600 frames and resultAt stays -1, which the
        // tests catch with ASSERT_GT.
        for (int f = 0; f < 60 * 60; ++f) {
            engine.Tick(1.0 / 60.0);
            // Taken once, on the first frame that sees IsGameplay off; the negative start value
            // marks it as not yet seen. Both times are sampled once per frame, about 0.017 seconds
            // apart, which the 0.05 tolerance in the tests absorbs.
            if (endedAt < 0.0 && !gm->IsGameplay) endedAt = Time::time();
            if (endedAt >= 0.0 && engine.scene().FindFirst<UIManager>() &&
                UIManager::Instance()->currState == UISTATE::WIN) {
                resultAt = Time::time();
                return;
            }
        }
    }
};

TEST_F(WholeRace, FinishedRaceMeasuresTheStopAndShowsTheResult) {
    int coinsLeft = 0;
    for (Transform* t : {&level->transform()}) {
        engine.scene().Visit([&](GameObject& go) {
            coinsLeft += go.CompareTag("Coin") && go.transform().IsChildOf(*t);
            return true;
        });
    }
    pilot->tapAfter = 0.1f;
    Race();
    PlayerMovement& car = Car();
    ASSERT_TRUE(car.isStop) << "the car came to rest after the finish";
    EXPECT_FALSE(car.isDie);
    EXPECT_GE(gm->TempRank, 1);
    EXPECT_LE(gm->TempRank, 9);
    EXPECT_GT(gauge->launched, 0);
    const float stopZ = car.rb->position().z;
    // The stored multiplier has to match the place where the car came to rest, not the place where
    // it crossed the marker.
    EXPECT_FLOAT_EQ(gm->TempMultiplier, level->GetMultiplier(stopZ));
    EXPECT_GE(gm->TempMultiplier, 1.5f) << "the car went past the finish marker";
    ASSERT_GT(resultAt, 0.0) << "the result screen was reached";
    EXPECT_NEAR(resultAt - endedAt, 1.0, 0.05);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(WholeRace, TheRedPortalDestroysTheCarAndTheResultComesTwoSecondsLater) {
    pilot->lanes = {{-1e9f, 0.0f}, {340.0f, 5.0f}};
    Race();
    PlayerMovement& car = Car();
    ASSERT_TRUE(car.isDie);
    EXPECT_TRUE(car.skin.IsEmpty());
    EXPECT_EQ(car.rb->constraints, RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(gm->TempRank, gm->TempKill) << "the worst placing still free";
    ASSERT_GT(resultAt, 0.0);
    // Three seconds here against one for a finish or a crash landing: the portal adds the two
    // seconds in the test's name.
    EXPECT_NEAR(resultAt - endedAt, 3.0, 0.05);
}

TEST_F(WholeRace, LandingOnTheSlowZoneWithTheFingerDownCrashes) {
    // Onto the slowing half after the second jump, the finger back down late in the flight.
    pilot->lanes = {{-1e9f, 0.0f}, {150.0f, 4.0f}};
    pilot->diveAfter = 0.55f;
    Race();
    PlayerMovement& car = Car();
    ASSERT_TRUE(car.isDie);
    EXPECT_LT(car.rb->position().z, 340.0f) << "crashed at the second landing, before the portals";
    EXPECT_EQ(gm->TempRank, gm->TempKill);
    ASSERT_GT(resultAt, 0.0);
    EXPECT_NEAR(resultAt - endedAt, 1.0, 0.05);
}

}  // namespace
