/*
 * Asks the particle manager for effects and follows the copies it makes through the scene. The
 * effects are small JSON templates written to a temporary folder, which becomes the resource root
 * for the test. A request returns before anything is shown, so the tests advance the engine until
 * the copy can be found by name. They then check its pose, its parent and the moment it
 * disappears.
 */
#include "services/ParticleManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace {

// Effects written for the test: plain objects whose pose shows where they went.
class ParticleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name in the folder name keep test runs at the same time from
        // deleting each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("particle_manager_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Prefabs/VFX");
        // The templates have poses other than zero, so a test can tell a value taken from the
        // template from one given in the request.
        std::ofstream(dir_ / "Prefabs/VFX/Get_Coin.json") << R"({"name": "Get_Coin", "rotation": [0, 90, 0]})";
        std::ofstream(dir_ / "Prefabs/VFX/Confetti_Direct.json")
            << R"({"name": "Confetti_Direct", "position": [0, 3, 1], "rotation": [0, 0, 30]})";
        Resources::SetRoot(dir_.string());
    }
    void TearDown() override {
        Resources::SetRoot("assets");
        std::filesystem::remove_all(dir_);
    }

    // One frame of one physics step.
    void Step(int count = 1) {
        // A frame as long as the fixed time step gives one physics step at normal time scale, so a
        // step count converts directly to seconds.
        for (int i = 0; i < count; ++i) engine_.Tick(engine_.clock().fixedDeltaTime);
    }
    GameObject* Find(const char* name) { return engine_.scene().FindByName(name); }
    uint64_t StepCount() { return engine_.clock().physicsStepCount; }
    // Steps until `name` exists (at most `limit` steps); the step count at that moment.
    uint64_t StepUntilShown(const char* name, int limit = 20) {
        // Looks before it steps, so an effect that already exists costs no step. It also returns
        // when the limit is reached, which is why callers still check that the object was found.
        for (int i = 0; i < limit && !Find(name); ++i) Step();
        return StepCount();
    }

    Engine engine_;
    std::filesystem::path dir_;
};

void ExpectNear(const Vec3& a, const Vec3& b) {
    // The tolerance absorbs float rounding, mainly from turning Euler angles into a quaternion and
    // back.
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(ParticleManagerTest, PositionRequestShowsAfterTwoStepsAndGoesLifetimePlusOneStepAfterPlacement) {
    const Vec3 where(4, 1, 20);
    const uint64_t requested = StepCount();
    ParticleManager::Instance()->StartParticle("Get_Coin", where, 2.0f);
    EXPECT_EQ(Find("Get_Coin"), nullptr);

    const uint64_t shown = StepUntilShown("Get_Coin");
    GameObject* copy = Find("Get_Coin");
    ASSERT_NE(copy, nullptr);
    // Only the earliest moment is fixed; a slower load may show the copy later.
    EXPECT_GE(shown, requested + 2);
    EXPECT_EQ(copy->transform().parent(), nullptr);
    ExpectNear(copy->transform().position(), where);
    ExpectNear(copy->transform().eulerAngles(), Vec3(0, 90, 0));

    // 2 s is 100 steps of 0.02 s; with the step after placement, gone after 101.
    const Ref<GameObject> held(copy);
    Step(100);
    // The Ref turns false once its object is destroyed, whereas the plain pointer would dangle.
    EXPECT_TRUE(held);
    Step(2);
    EXPECT_FALSE(held);
}

TEST_F(ParticleManagerTest, PositionAndRotationRequestSetsTheWorldRotation) {
    // 45 degrees about z cannot be confused with the template's 90 about y, so the result shows
    // which one won.
    const Quat turned = math::Euler(Vec3(0, 0, 45));
    ParticleManager::Instance()->StartParticle("Get_Coin", Vec3(1, 2, 3), turned, 2.0f);
    StepUntilShown("Get_Coin");
    GameObject* copy = Find("Get_Coin");
    ASSERT_NE(copy, nullptr);
    ExpectNear(copy->transform().position(), Vec3(1, 2, 3));
    ExpectNear(copy->transform().eulerAngles(), Vec3(0, 0, 45));
}

TEST_F(ParticleManagerTest, LifetimeZeroUnderAParentStaysAtTheWorldPositionUntilTheParentGoes) {
    GameObject& controller = GameObject::Create("LevelController");
    // The parent is both moved and turned, so local and world positions differ. The request lies
    // (2, 1, 0) from it in world axes; after the quarter turn those 2 units run along the parent's
    // z axis. Mixing up the two spaces would fail the check.
    controller.transform().SetPosition(Vec3(10, 0, 100));
    controller.transform().SetEulerAngles(Vec3(0, 90, 0));
    ParticleManager::Instance()->StartParticle("Confetti_Direct", Vec3(12, 1, 100), 0.0f, &controller.transform());
    StepUntilShown("Confetti_Direct");
    GameObject* copy = Find("Confetti_Direct");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &controller.transform());
    ExpectNear(copy->transform().position(), Vec3(12, 1, 100));
    // Rotation: the template's local one under the parent.
    ExpectNear(copy->transform().localEulerAngles(), Vec3(0, 0, 30));

    const Ref<GameObject> held(copy);
    // With a lifetime of 0 no timer removes the copy, so it must still be there after 1000 steps
    // of 0.02 s.
    Step(1000);  // 20 s
    ASSERT_TRUE(held);
    ExpectNear(held->transform().position(), Vec3(12, 1, 100));
    GameObject::Destroy(&controller);
    // Runs a frame before the check, so a removal that waits for the end of the frame counts too.
    Step();
    EXPECT_FALSE(held);
}

TEST_F(ParticleManagerTest, ParentOnlyRequestKeepsTheTemplatesLocalPoseAndNeverMovesIt) {
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition(Vec3(0, 5, 50));
    ParticleManager::Instance()->StartParticle("Confetti_Direct", 1.0f, &car.transform());
    StepUntilShown("Confetti_Direct");
    GameObject* copy = Find("Confetti_Direct");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &car.transform());
    // The template's own offset is kept under the car: local (0, 3, 1) with the car at (0, 5, 50)
    // means world (0, 8, 51).
    ExpectNear(copy->transform().localPosition(), Vec3(0, 3, 1));
    ExpectNear(copy->transform().localEulerAngles(), Vec3(0, 0, 30));
    // More steps would reveal a late placement that overwrites the local position.
    Step(10);
    ExpectNear(copy->transform().localPosition(), Vec3(0, 3, 1));
}

TEST_F(ParticleManagerTest, MissingEffectOrVanishedParentShowsNothingAndLogsNothing) {
    LogCapture log;
    GameObject& parent = GameObject::Create("Parent");
    ParticleManager::Instance()->StartParticle("No_Such_Effect", Vec3(1, 2, 3), 2.0f);
    ParticleManager::Instance()->StartParticle("No_Such_Effect", 0.0f, &parent.transform());
    ParticleManager::Instance()->StartParticle("Get_Coin", Vec3(0, 0, 0), 2.0f, &parent.transform());
    // No step has run since the request, so the parent is gone before the effect can be placed.
    GameObject::Destroy(&parent);
    const size_t before = engine_.scene().objectCount();
    Step(200);
    EXPECT_EQ(Find("Get_Coin"), nullptr);
    // The count before may still include the dying parent, so it may drop but must not grow.
    EXPECT_LE(engine_.scene().objectCount(), before);
    for (const auto& line : log.lines()) EXPECT_LT(line.level, LogLevel::Warning) << line.text;
}

TEST_F(ParticleManagerTest, RequestDuringAPauseShowsNothingUntilTimeRuns) {
    ParticleManager* manager = ParticleManager::Instance();
    // At time scale 0 the frames below still pass but bring no physics steps, and the request
    // waits for those.
    engine_.clock().timeScale = 0.0f;
    manager->StartParticle("Get_Coin", Vec3(0, 0, 0), 2.0f);
    for (int i = 0; i < 100; ++i) engine_.Tick(0.02);
    EXPECT_EQ(Find("Get_Coin"), nullptr);
    engine_.clock().timeScale = 1.0f;
    StepUntilShown("Get_Coin");
    const Ref<GameObject> copy(Find("Get_Coin"));
    ASSERT_TRUE(copy);
    // Frozen again: the copy outlives its lifetime while time stands still.
    engine_.clock().timeScale = 0.0f;
    // 300 frames of 0.02 s are 6 s of real time, three times the lifetime, yet no game time
    // passes.
    for (int i = 0; i < 300; ++i) engine_.Tick(0.02);
    EXPECT_TRUE(copy);
    engine_.clock().timeScale = 1.0f;
    // 110 steps are 2.2 s, enough for the 2 s lifetime and the step after placement.
    Step(110);
    EXPECT_FALSE(copy);
}

}  // namespace
