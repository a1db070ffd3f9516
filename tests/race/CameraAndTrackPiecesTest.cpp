/*
 * Checks the race camera's follow, finish swing and portal flight, then the view through a portal,
 * the road pieces' tags and the choice of portal colour. The camera tests share a scene built in
 * SetUp and advance it in game time between checks. The tests of the portal view and road pieces
 * need only a bare engine and a few objects, and read the result straight after the call or the
 * instantiation that produces it.
 */
#include "RaceFixture.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "race/CameraMovement.h"
#include "race/LevelControllerShortcut.h"
#include "race/Portal.h"
#include "race/PortalCamera.h"
#include "race/RoadTag.h"

namespace {

// Compares the distance between the points, not each component, so eps is a radius.
bool Near(const Vec3& a, const Vec3& b, float eps = 0.05f) { return glm::length(a - b) <= eps; }

// Holds the built level and its race camera. A failed assertion in SetUp keeps the test body from
// running, so the bodies use both pointers unchecked.
class CameraTest : public RaceTest {
protected:
    LevelController* level = nullptr;
    CameraMovement* camera = nullptr;
    void SetUp() override {
        // The base set-up has to come first, as the scene is built on what it prepares.
        RaceTest::SetUp();
        level = RaceTestScene::Build(false);
        ASSERT_NE(level, nullptr);
        gm = GameManager::Instance();
        camera = gm->camMove.Get();
        ASSERT_NE(camera, nullptr);
    }
};

TEST_F(CameraTest, ResetPutsTheFramingBackAndCutsOffTheFinishSwing) {
    // Read before the swing starts: the expected framing takes x and y from startOffset, but z
    // from the offset in use.
    const float z = camera->offset.z;
    Run(0.3);
    camera->FinishCamera();
    Run(0.2);
    // Makes sure the swing has really moved the offset, otherwise the reset would have nothing to
    // undo and the checks below would prove nothing.
    ASSERT_NE(camera->offset.y, camera->startOffset.y);
    camera->ResetCamera();
    const Vec3 framing(camera->startOffset.x, camera->startOffset.y, z);
    const Quat follow = math::Euler(camera->followRotation);
    EXPECT_LT(math::Angle(camera->transform().rotation(), follow), 0.01f);
    EXPECT_EQ(camera->offset, framing);
    // Long enough for a surviving tween to move the offset again.
    Run(0.5);
    EXPECT_EQ(camera->offset, framing) << "the swing's tweens are gone";
    // Following, the camera sits on the target point.
    EXPECT_TRUE(Near(camera->transform().position(), gm->Player->position() + camera->offset, 1.0f));
}

TEST_F(CameraTest, APortalFlightIgnoresTheCarThenCutsAndEasesBack) {
    Run(0.2);
    Transform& portal = *level->portalEnter;
    camera->Transition(portal);
    Run(0.4);
    ASSERT_TRUE(camera->isTransition());
    // The target point keeps tracking the car; the camera flies on its own.
    EXPECT_TRUE(Near(camera->camPos->position(), gm->Player->position() + camera->offset, 0.01f));
    // At least one unit apart, so the flight is plainly separate from the follow.
    EXPECT_FALSE(Near(camera->transform().position(), camera->camPos->position(), 1.0f));
    // The cut: the camera stands exactly at the shortcut's spawn point.
    for (int f = 0; f < 60 && camera->isTransition(); ++f) engine.Tick(1.0 / 60.0);
    // The loop gives the flight at most 60 more frames and stops on the first one after it ends.
    // That matters for the next check, because the camera starts to slide away from the spawn
    // point right afterwards.
    ASSERT_FALSE(camera->isTransition());
    EXPECT_TRUE(Near(camera->transform().position(), gm->LevelControllerShortcut->spawnPoint->position(), 0.01f));
    // ... and slides onto the target point within about a second.
    Run(1.1);
    EXPECT_TRUE(Near(camera->transform().position(), gm->Player->position() + camera->offset, 0.5f));
}

// Sets up its own engine and start scene instead of using CameraTest, whose scene already has a
// car.
TEST(RaceCameraNoCar, StaysPutBeforeAnyCarIsPlaced) {
    Engine engine;
    PhysicsWorld::Start(engine);
    Resources::SetRoot(GAME_ASSET_DIR);
    ASSERT_NE(RaceTestScene::BuildStartSceneWithoutScreens(), nullptr);
    CameraMovement* camera = GameManager::Instance()->camMove.Get();
    ASSERT_NE(camera, nullptr);
    const Vec3 at = camera->transform().position();
    for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60.0);
    // Compared exactly: with nothing to follow, the camera must not drift at all.
    EXPECT_EQ(camera->transform().position(), at);
}

TEST(PortalView, TurnsByTheAngleBetweenThePortalsEitherWay) {
    Engine engine;
    GameObject& race = GameObject::Create("Race");
    race.transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    GameObject& from = GameObject::Create("From");
    GameObject& to = GameObject::Create("To");
    GameObject& view = GameObject::Create("View");
    // The sign of the turn must make no difference, so both passes expect the same direction.
    for (float turn : {90.0f, -90.0f}) {
        from.transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
        to.transform().SetEulerAngles({0.0f, turn, 0.0f});
        PortalCamera::Place(view.transform(), race.transform(), from.transform(), to.transform());
        // Both ways the view turns +90 about world up: the race camera's forward (+z) becomes +x.
        EXPECT_TRUE(Near(view.transform().forward(), {1.0f, 0.0f, 0.0f}, 1e-4f)) << turn;
    }
    // Placed as far from the far portal as the race camera is from the near one.
    race.transform().SetPosition({1.0f, 2.0f, 3.0f});
    from.transform().SetPosition({0.0f, 0.0f, 10.0f});
    to.transform().SetPosition({-5000.0f, 0.0f, 10.0f});
    PortalCamera::Place(view.transform(), race.transform(), from.transform(), to.transform());
    // The race camera stands at (1, 2, -7) from the near portal, and adding that to (-5000, 0, 10)
    // gives (-4999, 2, 3). The far portal still has the -90 turn of the last pass, so the offset
    // is added without being rotated.
    EXPECT_TRUE(Near(view.transform().position(), {-4999.0f, 2.0f, 3.0f}, 1e-3f));
}

TEST(RoadTagTest, AnUnturnedPieceKeepsItsRolesAndAHalfTurnSwapsThem) {
    Engine engine;
    for (float yaw : {0.0f, 180.0f}) {
        // The raw string is split in two to insert the yaw, which turns the whole piece.
        auto piece = Template::Parse(R"({"name": "Piece", "rotation": [0, )" + std::to_string(yaw) + R"(, 0],
            "components": {"RoadTag": {"inclineObj": ["Up", "Down", "Other"], "streakObj": ["Shown", "Hidden"]}},
            "children": [{"name": "Up", "tag": "Increase"}, {"name": "Down", "tag": "Decrease"},
                         {"name": "Other", "tag": "Coin"}, {"name": "Shown"}, {"name": "Hidden", "active": false}]})",
                                     "piece");
        ASSERT_TRUE(piece);
        GameObject* made = piece->Instantiate();
        ASSERT_NE(made, nullptr);
        Transform& t = made->transform();
        const bool turned = yaw != 0.0f;
        EXPECT_EQ(t.Find("Up")->gameObject().tag, turned ? "Decrease" : "Increase") << yaw;
        EXPECT_EQ(t.Find("Down")->gameObject().tag, turned ? "Increase" : "Decrease") << yaw;
        // Not a strict swap: after a half turn a listed object with another tag, here Coin,
        // becomes Increase as well.
        EXPECT_EQ(t.Find("Other")->gameObject().tag, turned ? "Increase" : "Coin") << yaw;
        // The streak objects flip their active state on a half turn, so the one that was hidden is
        // shown instead.
        EXPECT_EQ(t.Find("Shown")->gameObject().activeSelf(), !turned) << yaw;
        EXPECT_EQ(t.Find("Hidden")->gameObject().activeSelf(), turned) << yaw;
    }
}

TEST_F(RaceTest, PortalColoursFollowTheSwitches) {
    StartScene();
    struct Case {
        // The two switches that are set, then which of the two colours must be showing.
        bool blue, gold;
        bool blueShown, goldShown;
    };
    // The template shows gold only.
    for (const Case& c : {Case{true, true, true, false}, Case{false, false, false, true}, Case{false, true, false, true},
                          Case{true, false, true, false}}) {
        // The switches are set before the gate is made, because its parts are checked right after
        // Instantiate, with no tick in between.
        gm->allBluePortal = c.blue;
        gm->allGoldPortal = c.gold;
        gm->noTexturePortal = true;
        auto gate = Template::Parse(R"({"name": "Gate", "components": {"Portal": {"texture": "View", "bluePortal": "Blue", "goldPortal": "Gold"}},
            "children": [{"name": "View"}, {"name": "Blue", "active": false}, {"name": "Gold"}]})",
                                    "gate");
        GameObject* made = gate->Instantiate();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->transform().Find("Blue")->gameObject().activeSelf(), c.blueShown);
        EXPECT_EQ(made->transform().Find("Gold")->gameObject().activeSelf(), c.goldShown);
        // With noTexturePortal on, the view surface is off whichever colour is chosen.
        EXPECT_FALSE(made->transform().Find("View")->gameObject().activeSelf());
    }
}

}  // namespace
