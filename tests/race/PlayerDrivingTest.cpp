#include <cmath>

#include "RaceFixture.h"
#include "platform/render/MeshRenderer.h"

namespace {

struct SpeedCase {
    const char* name;
    bool hold;
    float startSpeed;
    float seconds;
    /// Expected speed as a function of the tuning.
    float (*expected)(const GameManager&, float start, float seconds);
};

class SpeedOnGround : public RaceTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedOnGround, GrowsWhileHeldAndFallsWhenReleasedWithinTheBounds) {
    const SpeedCase& c = GetParam();
    PlayerMovement& car = FlatRoad();
    Step(10);  // on the ground and started
    car.speed = c.startSpeed;
    if (c.hold) finger.PressAt(270, 300);
    Step();
    const float before = car.speed;
    const int steps = static_cast<int>(std::lround(c.seconds / 0.02f));
    Step(steps);
    EXPECT_NEAR(car.speed, c.expected(*gm, before, c.seconds), 1e-3f) << c.name;
    EXPECT_GE(car.speed, gm->minSpeed);
    EXPECT_NEAR(car.rb->velocity().z, car.speed, 1e-3f) << "the grounded drive holds the body at the speed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedOnGround,
    ::testing::Values(
        SpeedCase{"held 1 s", true, 25.0f, 1.0f,
                  [](const GameManager& g, float s, float t) { return std::min(s + g.increaseSpeedMultiplier * t, g.maxSpeed); }},
        SpeedCase{"held to the top", true, 25.0f, 5.0f, [](const GameManager& g, float, float) { return g.maxSpeed; }},
        SpeedCase{"released 1 s", false, 40.0f, 1.0f,
                  [](const GameManager& g, float s, float t) { return std::max(s - g.decreaseSpeedMultiplier * t, g.minSpeed); }},
        SpeedCase{"released to the bottom", false, 40.0f, 5.0f, [](const GameManager& g, float, float) { return g.minSpeed; }}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST_F(RaceTest, InTheAirTheSpeedStaysTheFingerDivesAndTheFlightIsTimed) {
    PlayerMovement& car = FlatRoad({0.0f, 300.0f, 0.0f});
    Step(2);
    car.speed = 30.0f;
    finger.PressAt(270, 300);
    Step();
    const float vy = car.rb->velocity().y;
    const float fly = car.flyTimer;
    Step();
    // Gravity for one step plus the dive.
    EXPECT_NEAR(car.rb->velocity().y - vy, gm->gravity * 0.02f - gm->diveSpeed, 0.02f);
    EXPECT_FLOAT_EQ(car.speed, 30.0f);
    EXPECT_NEAR(car.flyTimer - fly, 0.02f, 1e-5f);

    // Without the finger: gravity only, and the nose dips less.
    finger.Release();
    Step();
    const float vy2 = car.rb->velocity().y;
    Step();
    EXPECT_NEAR(car.rb->velocity().y - vy2, gm->gravity * 0.02f, 0.02f);
    EXPECT_FLOAT_EQ(car.speed, 30.0f);

    // Falling steeply the held model pitches toward 75 times the fall, the free one toward 40 times.
    finger.PressAt(270, 300);
    Step(60);
    const Vec3 dir = glm::normalize(car.rb->velocity());
    EXPECT_NEAR(car.followed->eulerAngles().x, math::WrapDegrees(-75.0f * dir.y), 3.0f);
    finger.Release();
    Step(60);
    const Vec3 dir2 = glm::normalize(car.rb->velocity());
    EXPECT_NEAR(car.followed->eulerAngles().x, math::WrapDegrees(-40.0f * dir2.y), 3.0f);

    // The first grounded step ends the flight.
    car.rb->SetPosition({0.0f, 1.0f, car.rb->position().z});
    car.rb->SetVelocity({0.0f, 0.0f, 30.0f});
    Step();
    EXPECT_FLOAT_EQ(car.flyTimer, 0.0f);
}

TEST_F(RaceTest, DraggingLeftPushesTowardNegativeXAndRightTowardPositiveX) {
    PlayerMovement& car = FlatRoad({0.0f, 300.0f, 0.0f});  // in the air: no ground friction in the way
    Step(2);
    for (float move : {-10.0f, 10.0f}) {
        finger.PressAt(270, 300);
        Step();
        const float vx = car.rb->velocity().x;
        finger.MoveTo(270 + move, 300);
        Step();
        EXPECT_FLOAT_EQ(car.deltaPos, -move);
        // The force acts at the next step: velocity x changes by force x step / mass.
        Step();
        EXPECT_NEAR(car.rb->velocity().x - vx, move * gm->turnSpeed * 0.02f / car.rb->mass, 1e-3f) << move;
        finger.Release();
        Step();
        EXPECT_FLOAT_EQ(car.deltaPos, 0.0f);
        car.rb->SetVelocity({0.0f, 0.0f, 0.0f});
    }
}

TEST_F(RaceTest, TheCarStaysInItsBandSideways) {
    PlayerMovement& car = FlatRoad();
    Step(5);
    float worst = 0.0f;
    for (float centre : {0.0f, -5000.0f}) {
        car.maxX = centre;
        car.rb->SetPosition({centre, 1.0f, car.rb->position().z});
        for (float push : {80.0f, -80.0f}) {
            for (int i = 0; i < 60; ++i) {
                Vec3 v = car.rb->velocity();
                v.x = push;
                car.rb->SetVelocity(v);
                Step();
                // What a step's own code sees: the position at the start of the next step,
                // back by the step's own travel.
                const float seen = car.rb->position().x - car.rb->velocity().x * 0.02f;
                worst = std::max(worst, std::abs(seen - centre));
            }
        }
    }
    EXPECT_LE(worst, PlayerMovement::kSideLimit + 0.05f);
}

struct LaunchCase {
    int multi;
    bool tapInSlowMotion;
};

class FinishLaunch : public RaceTest, public ::testing::WithParamInterface<LaunchCase> {};

// The launch is the same push whether the slow motion still runs (a tap) or not (the
// time-out), and the best needle result pushes hardest.
TEST_P(FinishLaunch, GivesTheTablesPushWhateverTheStepLength) {
    const LaunchCase& c = GetParam();
    PlayerMovement& car = FlatRoad({0.0f, 300.0f, 0.0f});
    Step(2);
    car.isFinish = true;
    if (c.tapInSlowMotion) {
        Time::SetTimeScale(0.2f);
        Time::SetFixedDeltaTime(0.004f);
    }
    car.rb->SetVelocity(Vec3(0.0f));
    car.rb->useGravity = false;
    Step();
    const Vec3 before = car.rb->velocity();
    car.BoostPlayer(c.multi);
    Step();
    const Vec3 change = car.rb->velocity() - before;
    const float push = PlayerMovement::kLaunchPushSeconds / car.rb->mass;
    EXPECT_NEAR(change.z, (5 - c.multi) * 100.0f * push, 1e-3f);
    EXPECT_NEAR(change.y, 30.0f * push, 1e-3f);
    EXPECT_EQ(AnyActive(car.carTrail->fireTrail), c.multi == 1);
    EXPECT_EQ(AnyActive(car.carTrail->carTrail), c.multi != 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FinishLaunch,
                         ::testing::Values(LaunchCase{1, true}, LaunchCase{2, true}, LaunchCase{3, true},
                                           LaunchCase{4, true}, LaunchCase{1, false}, LaunchCase{4, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.multi) + (info.param.tapInSlowMotion ? "_tap" : "_timeout");
                         });

}  // namespace

// Rivals turn to coarser meshes down the road; the player's own car, always under the
// camera (which lags behind it at speed), keeps its full meshes.
TEST_F(RaceTest, ThePlayersCarKeepsItsFullMeshesWhereTheModelsHaveFarOnes) {
    PlayerMovement& car = FlatRoad();
    for (int model = 0; model < static_cast<int>(gm->skins.size()); ++model) {
        GameObject* rival = gm->skins[static_cast<size_t>(model)]->Instantiate(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_NE(rival, nullptr);
        int far = 0;
        for (const MeshRenderer* r : rival->GetComponentsInChildren<MeshRenderer>(true)) {
            if (!r->farMesh) continue;
            ++far;
            EXPECT_GT(r->farMesh->triangleCount(), 0u) << "model " << model << ": " << r->gameObject().name;
            EXPECT_LT(r->farMesh->triangleCount(), r->mesh->triangleCount()) << "model " << model << ": " << r->gameObject().name;
        }
        EXPECT_GT(far, 0) << "model " << model << " has no far meshes";

        car.ChangeCar(model);
        ASSERT_FALSE(car.skin.IsEmpty());
        for (const MeshRenderer* r : car.skin.Get()->GetComponentsInChildren<MeshRenderer>(true))
            EXPECT_EQ(r->farMesh, nullptr) << "model " << model << ": " << r->gameObject().name;
    }
}
