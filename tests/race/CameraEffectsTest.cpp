// What the race camera adds on top of its follow: the widening field of view, the
// shakes and the green-zone kick, the speed lines, the "Screen shake" setting that
// turns them off, and the wreck's slow motion.
#include "RaceFixture.h"
#include "platform/render/Camera.h"
#include "race/CameraEffects.h"
#include "race/CameraMovement.h"
#include "race/SpeedLines.h"

namespace {

// Builds the race scene and finds the effects on its camera. The game is put in its racing state
// by hand, without going through the menu.
class CameraEffectsTest : public RaceTest {
protected:
    LevelController* level = nullptr;
    CameraMovement* follow = nullptr;
    CameraEffects* effects = nullptr;
    void SetUp() override {
        RaceTest::SetUp();
        level = RaceTestScene::Build(false);
        ASSERT_NE(level, nullptr);
        gm = GameManager::Instance();
        follow = gm->camMove.Get();
        ASSERT_NE(follow, nullptr);
        effects = CameraEffects::Active();
        ASSERT_NE(effects, nullptr) << "the start scene's race camera carries the effects";
        gm->IsGameplay = true;
    }
    // Where the camera would stand with no effects, so the distance from it to the real position
    // is what the effects have added.
    Vec3 FollowPoint() const { return gm->Player->position() + follow->offset; }
    float Fov() const { return follow->gameObject().GetComponent<Camera>()->fieldOfView; }
};

TEST_F(CameraEffectsTest, TheViewWidensAFewDegreesAtTopSpeed) {
    PlayerMovement& car = *level->playerMovement;
    Run(0.2);
    car.speed = car.minSpeed;
    Run(0.05);
    // Taken at the lowest speed, so the difference below is the whole range that speed can add.
    const float slow = Fov();
    car.speed = car.maxSpeed;
    Run(0.05);
    EXPECT_GE(Fov() - slow, 3.0f);
    EXPECT_LE(Fov() - slow, 8.0f) << "a few degrees, not a fisheye";
}

TEST_F(CameraEffectsTest, AShakeFadesBackOntoTheFollowAndTheSettingTurnsItOff) {
    Run(0.3);
    effects->Shake(1.0f, 0.3f);
    // One frame, so that the shake is at work but far from over.
    Run(1.0 / 60.0);
    EXPECT_GT(glm::length(effects->positionAdded()), 0.0f);
    EXPECT_TRUE(glm::length(follow->transform().position() - FollowPoint()) < 2.0f);
    // Longer than the shake's 0.3 seconds, so exactly nothing may be left of it.
    Run(0.4);
    EXPECT_EQ(effects->positionAdded(), Vec3(0.0f)) << "over in its time";
    EXPECT_LT(glm::length(follow->transform().position() - FollowPoint()), 0.01f) << "the follow never saw the shake";

    gm->SetScreenShake(false);
    effects->Shake(1.0f, 0.3f);
    effects->Kick();
    // Top speed on purpose: at low speed the lines could be missing for want of speed, not because
    // of the setting. It also gives the view something to widen for.
    level->playerMovement->speed = level->playerMovement->maxSpeed;
    Run(0.1);
    EXPECT_EQ(effects->positionAdded(), Vec3(0.0f)) << "no shake or kick for a player who turned them off";
    EXPECT_EQ(follow->gameObject().GetComponent<SpeedLines>()->alpha(), 0.0f) << "nor speed lines";
    EXPECT_GT(effects->fieldOfViewAdded(), 0.0f) << "the view still widens with speed";
}

TEST_F(CameraEffectsTest, AGreenZoneLandingKicksTheView) {
    PlayerMovement& car = *level->playerMovement;
    Run(0.2);
    car.speed = car.minSpeed;
    Run(0.05);
    // The base at low speed, so that the comparison below sees the kick and not the widening from
    // speed.
    const float before = effects->fieldOfViewAdded();
    // Coming down on a speed-up zone after a real flight.
    GameObject& zone = GameObject::Create("Zone");
    zone.tag = "Increase";
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    car.flyTimer = 0.8f;
    // The handler is called directly, so the zone need not overlap the car. The flight of 0.8
    // seconds set above is what makes the landing count.
    car.OnTriggerEnter(box);
    Run(1.0 / 60.0);
    EXPECT_GT(effects->fieldOfViewAdded(), before + 3.0f) << "the kick widens the view at once";
    Run(0.5);
    // Compared with a margin, not with the starting value, since the zone may also raise the car's
    // speed and so widen the view a little.
    EXPECT_LT(effects->fieldOfViewAdded(), before + 3.0f) << "and is over quickly";
}

TEST_F(CameraEffectsTest, AWreckPlaysInSlowMotionThenTheRaceEndsAsBefore) {
    PlayerMovement& car = *level->playerMovement;
    Run(0.3);
    // Shown first, otherwise the check that Die hides it would pass by itself.
    car.followPosition->gameObject().SetActive(true);  // as the race screen shows it
    car.Die();
    EXPECT_FLOAT_EQ(Time::timeScale(), PlayerMovement::kWreckTimeScale);
    EXPECT_FALSE(car.followPosition->gameObject().activeSelf()) << "the YOU label goes at once";
    Run(1.0 / 60.0);
    EXPECT_GT(glm::length(effects->positionAdded()), 0.0f) << "the camera shakes";
    // Comes on top of the frame already run, which takes the time past the end of the slow motion.
    Run(PlayerMovement::kWreckSlowSeconds);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "back to normal speed";
    EXPECT_TRUE(car.isDie);
    EXPECT_FALSE(gm->IsGameplay);
}

TEST_F(CameraEffectsTest, TheWrecksSlowMotionLeavesAPauseAlone) {
    Run(0.3);
    level->playerMovement->Die();
    Time::SetTimeScale(0.0f);  // the pause dialog stops the game
    // Runs past the moment when the slow motion would end. If that end simply wrote 1 back, the
    // game would start moving behind the pause dialog.
    Run(PlayerMovement::kWreckSlowSeconds + 0.1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
