/*
 * Checks how a rigid body answers to forces, gravity, frozen axes, teleports, shape changes and
 * bad input, one fixed step at a time. Most tests follow one pattern: set gravity, build a box
 * with a body, change something, step, and compare velocity or pose with the value worked out by
 * hand. Forces and velocities set between steps show their effect after the next step, so the
 * order of the set and step calls matters. Many tests switch gravity off so that only the effect
 * under test moves the body.
 */
#include "PhysicsFixture.h"

#include "platform/base/Log.h"

namespace {

struct ForceCase {
    float dt;
    float mass;
    Vec3 force;
};

class ForceStep : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceStep, OneForceChangesVelocityByForceTimesStepOverMass) {
    const ForceCase c = GetParam();
    // The step length has to be in place before the first step, since the expected change is
    // computed from it.
    engine.clock().fixedDeltaTime = c.dt;
    Physics::SetGravity(Vec3(0.0f));
    GameObject& go = Box("Car", {0.0f, 10.0f, 0.0f});
    Rigidbody& rb = Body(go, c.mass);
    // A velocity other than zero on each axis shows that the force adds to the motion instead of
    // replacing it.
    rb.SetVelocity({1.0f, 2.0f, 3.0f});
    Step();
    // Read after a step, so the difference below covers exactly the one step in which the force
    // acts.
    const Vec3 before = rb.velocity();
    rb.AddForce(c.force);
    Step();
    const Vec3 change = rb.velocity() - before;
    // For the first case this is 400 x 0.02 / 1 = 8 along x. With mass 5, a force of 100 over the
    // same step gives 0.4.
    const Vec3 expected = c.force * c.dt / c.mass;
    EXPECT_NEAR(change.x, expected.x, 1e-4f);
    EXPECT_NEAR(change.y, expected.y, 1e-4f);
    EXPECT_NEAR(change.z, expected.z, 1e-4f);
    // The force acts once: the next step keeps the velocity.
    Step();
    EXPECT_NEAR(glm::length(rb.velocity() - (before + expected)), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(StepLengths, ForceStep,
                         ::testing::Values(ForceCase{0.02f, 1.0f, {400.0f, 30.0f, 0.0f}},
                                           ForceCase{0.004f, 1.0f, {400.0f, 30.0f, 0.0f}},
                                           ForceCase{0.02f, 5.0f, {0.0f, 30.0f, 100.0f}},
                                           ForceCase{0.004f, 5.0f, {-20.0f, 0.0f, 300.0f}}),
                         [](const ::testing::TestParamInfo<ForceCase>& info) {
                             // The casts drop the fraction and give names such as dt20ms_mass1.
                             // The four cases must differ in step or mass, because gtest needs a
                             // unique name for each.
                             return "dt" + std::to_string(static_cast<int>(info.param.dt * 1000.0f)) + "ms_mass" +
                                    std::to_string(static_cast<int>(info.param.mass));
                         });

TEST_F(PhysicsTest, ForcesAddedBeforeTheBodyEntersTheWorldStillAct) {
    Physics::SetGravity(Vec3(0.0f));
    GameObject& go = Box("Car", {0.0f, 10.0f, 0.0f});
    Rigidbody& rb = Body(go, 2.0f);
    rb.AddForce({0.0f, 0.0f, 100.0f});
    rb.AddForce({0.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);
    Step();
    // The plain force gives 100 x 0.02 / 2 = 1 and depends on mass. The velocity change adds its 1
    // whatever the mass, so the sum is 2.
    EXPECT_NEAR(rb.velocity().z, 100.0f * 0.02f / 2.0f + 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, GravitySetAtRunTimeAppliesFromTheNextStep) {
    GameObject& go = Box("Car", {0.0f, 100.0f, 0.0f});
    Rigidbody& rb = Body(go);
    Step();
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-4f);
    Physics::SetGravity({0.0f, -30.0f, 0.0f});
    // The body is already falling, so the new gravity is judged by the change over one step, -30 x
    // 0.02 = -0.6, and not by the whole velocity.
    const float before = rb.velocity().y;
    Step();
    EXPECT_NEAR(rb.velocity().y - before, -30.0f * 0.02f, 1e-4f);
    rb.useGravity = false;
    // Without gravity the body keeps the speed it has; it does not stop.
    const float still = rb.velocity().y;
    Step();
    EXPECT_NEAR(rb.velocity().y, still, 1e-5f);
}

TEST_F(PhysicsTest, RotationFrozenAboutYAndZStaysZeroUnderTorque) {
    Physics::SetGravity(Vec3(0.0f));
    GameObject& go = Box("Car", {0.0f, 10.0f, 0.0f}, {1.0f, 0.5f, 2.0f});
    Rigidbody& rb = Body(go);
    rb.constraints = 96;
    // The starting spin also points along the frozen axes, so the constraint has to remove spin
    // that is already there and resist the torque added in each step.
    rb.SetAngularVelocity({1.0f, 2.0f, 3.0f});
    for (int i = 0; i < 50; ++i) {
        rb.AddTorque({5.0f, 7.0f, 11.0f});
        Step();
    }
    // A turn purely about x leaves the y and z parts of the quaternion at zero, so any leak into
    // the other axes shows up here.
    const Quat q = go.transform().rotation();
    EXPECT_NEAR(q.y, 0.0f, 1e-4f);
    EXPECT_NEAR(q.z, 0.0f, 1e-4f);
    EXPECT_GT(std::abs(q.x), 0.1f) << "rotation about x stays free";
    EXPECT_NEAR(rb.angularVelocity().y, 0.0f, 1e-6f);
    EXPECT_NEAR(rb.angularVelocity().z, 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, EverythingFrozenKeepsTheBodyStillUnderForceAndGravity) {
    Ground();
    GameObject& go = Box("Car", {0.0f, 5.0f, 0.0f});
    Rigidbody& rb = Body(go);
    rb.SetVelocity({3.0f, -4.0f, 20.0f});
    Step(3);
    // Taken after the body has moved for three steps: freezing must hold the pose of that moment,
    // not the one it was created with.
    const Vec3 held = go.transform().position();
    const Quat heldRotation = go.transform().rotation();
    // This value holds all three positions and all three rotations, as the checks below require.
    rb.constraints = 126;
    for (int i = 0; i < 30; ++i) {
        rb.AddForce({100.0f, 100.0f, -100.0f});
        rb.AddTorque({10.0f, 10.0f, 10.0f});
        Step();
    }
    EXPECT_NEAR(glm::length(go.transform().position() - held), 0.0f, 1e-4f);
    EXPECT_NEAR(math::Angle(go.transform().rotation(), heldRotation), 0.0f, 1e-3f);
    EXPECT_EQ(rb.velocity(), Vec3(0.0f));
    // Released again, it falls.
    rb.constraints = 0;
    // Ten steps are 0.2 seconds, a fall of about 0.2 from rest, which clears the 0.1 asked for.
    Step(10);
    EXPECT_LT(go.transform().position().y, held.y - 0.1f);
}

TEST_F(PhysicsTest, SetVelocityOnFrozenAxesReadsZero) {
    GameObject& go = Box("Car", {0.0f, 5.0f, 0.0f});
    Rigidbody& rb = Body(go);
    rb.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationZ;
    rb.SetVelocity({5.0f, 1.0f, 2.0f});
    rb.SetAngularVelocity({1.0f, 1.0f, 1.0f});
    Step();
    // Frozen axes are compared with zero exactly, while the free z axis gets a tolerance. Gravity
    // is on in this test, so y is left out.
    EXPECT_EQ(rb.velocity().x, 0.0f);
    EXPECT_EQ(rb.angularVelocity().z, 0.0f);
    EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-4f);
    EXPECT_EQ(go.transform().position().x, 0.0f);
}

TEST_F(PhysicsTest, ExplosionPushesBodiesAwayAndLessFurtherOut) {
    Physics::SetGravity(Vec3(0.0f));
    Rigidbody& nearBody = Body(Box("Near", {2.0f, 0.0f, 0.0f}));
    Rigidbody& farBody = Body(Box("Far", {0.0f, 0.0f, -6.0f}));
    Rigidbody& outside = Body(Box("Outside", {0.0f, 20.0f, 0.0f}));
    const Vec3 centre(0.0f);
    // The bodies stand 2, 6 and 20 units from the centre, and the radius is 10, so the last one
    // must not feel the push at all.
    for (Rigidbody* rb : {&nearBody, &farBody, &outside}) rb->AddExplosionForce(3000.0f, centre, 10.0f);
    Step();
    EXPECT_GT(nearBody.velocity().x, 0.0f);
    EXPECT_NEAR(nearBody.velocity().y, 0.0f, 1e-4f);
    EXPECT_LT(farBody.velocity().z, 0.0f);
    // The shares left at distances 2 and 6 are 0.8 and 0.4, so the near body gains about 48 and
    // the far one about 24.
    EXPECT_GT(glm::length(nearBody.velocity()), glm::length(farBody.velocity()));
    // Linear falloff: 3000 x (1 - 2/10) x dt / m.
    EXPECT_NEAR(nearBody.velocity().x, 3000.0f * 0.8f * 0.02f, 1e-2f);
    EXPECT_EQ(outside.velocity(), Vec3(0.0f));
}

TEST_F(PhysicsTest, SettingThePoseTeleportsTheBodyAndKeepsItsVelocity) {
    Physics::SetGravity(Vec3(0.0f));
    GameObject& go = Box("Car", {0.0f, 0.0f, 0.0f});
    Rigidbody& rb = Body(go);
    rb.SetVelocity({0.0f, 0.0f, 10.0f});
    Step();
    go.transform().SetPosition({-5000.0f, 3.0f, 40.0f});
    Step();
    EXPECT_NEAR(go.transform().position().x, -5000.0f, 1e-3f);
    // The step after the teleport starts from the new pose and still carries the old velocity: 40
    // + 10 x 0.02 = 40.2.
    EXPECT_NEAR(go.transform().position().z, 40.0f + 10.0f * 0.02f, 1e-3f);
    rb.SetPosition({1.0f, 2.0f, 3.0f});
    // A position set through the body reads back at once, before any step has run.
    EXPECT_EQ(rb.position(), Vec3(1.0f, 2.0f, 3.0f));
    Step();
    EXPECT_NEAR(rb.position().z, 3.0f + 10.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(rb.velocity().z, 10.0f, 1e-4f);
}

TEST_F(PhysicsTest, ABodyKeepsItsVelocityWhenItsShapeChanges) {
    Physics::SetGravity(Vec3(0.0f));
    GameObject& go = Box("Car", {0.0f, 0.0f, 0.0f});
    Rigidbody& rb = Body(go);
    rb.SetVelocity({0.0f, 0.0f, 7.0f});
    Step();
    // One existing collider is resized and a second one added before the same step. Neither change
    // may reset the motion.
    go.GetComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
    go.AddComponent<SphereCollider>().SetCenter({0.0f, 1.0f, 0.0f});
    Step();
    EXPECT_NEAR(rb.velocity().z, 7.0f, 1e-4f);
}

TEST_F(PhysicsTest, BadBodyInputIsRefusedWithALogLine) {
    LogCapture log;
    GameObject& go = Box("Car", {0.0f, 5.0f, 0.0f});
    // A mass of zero would mean a division by zero in the step, so it has to be refused with a
    // line that names the mass.
    Rigidbody& rb = Body(go, 0.0f);
    rb.SetVelocity({NAN, 0.0f, 0.0f});
    rb.AddForce({INFINITY, 0.0f, 0.0f});
    Step();
    EXPECT_TRUE(log.Contains("mass"));
    EXPECT_TRUE(log.Contains("not finite"));
    const Vec3 p = go.transform().position();
    // The bad velocity and force must not reach the pose: one NaN there would spread through every
    // later step.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
