/*
 * Pins down how transforms turn, nest and report their angles. The tests create objects in the
 * fixture's engine, set a pose through one call and read it back through another, such as world
 * position after a change of parent. Most comparisons allow a small tolerance, while angles that
 * were just set must read back exactly.
 */
#include <cmath>

#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using TransformTest = EngineTest;

// Compares axis by axis with EXPECT, so one failure shows every component that is off and the test
// goes on.
void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TransformTest, EulerAxesFollowTheGameConvention) {
    Transform& t = GameObject::Create("car").transform();
    t.SetEulerAngles({0, 90, 0});
    ExpectVec(t.forward(), {1, 0, 0});  // positive y turns right
    t.SetEulerAngles({30, 0, 0});
    EXPECT_LT(t.forward().y, 0.0f);  // positive x pitches the nose down
    // A positive roll of 90 degrees tips the up axis over to -x.
    t.SetEulerAngles({0, 0, 90});
    ExpectVec(t.up(), {-1, 0, 0});
}

TEST_F(TransformTest, EulerAnglesReadBackInRange) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    // Angles outside 0 to 360 wrap round: -50 becomes 310 and 720 becomes 0. Different triples can
    // describe one rotation, so the loop compares rotations and checks the raw numbers for range
    // alone.
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}},   {{10, 20, 30}, {10, 20, 30}}, {{-50, 0, 0}, {310, 0, 0}},
        {{0, 0, -50}, {0, 0, 310}},   {{0, 720, 0}, {0, 0, 0}},     {{45, 135, -10}, {45, 135, 350}},
    };
    Transform& t = GameObject::Create("needle").transform();
    for (const Case& c : cases) {
        t.SetLocalEulerAngles(c.in);
        const Vec3 e = t.localEulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // Same rotation whichever way it is written.
        EXPECT_LT(math::Angle(math::Euler(e), math::Euler(c.out)), 0.01f) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
}

TEST_F(TransformTest, ChildFollowsParentAndReparentingKeepsTheChosenPose) {
    GameObject& parent = GameObject::Create("stage");
    GameObject& child = GameObject::Create("ramp", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    child.transform().SetLocalPosition({0, 0, 5});
    // The parent's quarter turn points its forward axis along +x, so 5 units ahead of x = 10 is x
    // = 15.
    ExpectVec(child.transform().position(), {15, 0, 0});

    // With true the world pose stays and the local values change; with false, further down, it is
    // the other way round.
    child.transform().SetParent(nullptr, true);
    ExpectVec(child.transform().position(), {15, 0, 0});
    EXPECT_EQ(engine->scene().roots().size(), 2u);

    child.transform().SetParent(&parent.transform(), false);
    ExpectVec(child.transform().localPosition(), {15, 0, 0});
    // The local (15, 0, 0) now goes through the parent's quarter turn, which sends +x to -z,
    // giving (10, 0, 0) + (0, 0, -15).
    ExpectVec(child.transform().position(), {10, 0, -15});
    EXPECT_EQ(engine->scene().roots().size(), 1u);
}

TEST_F(TransformTest, LookRotationAndSiblingOrder) {
    GameObject& cam = GameObject::Create("camera");
    cam.transform().SetPosition({0, 5, -10});
    cam.transform().LookAt({0, 5, 0});
    ExpectVec(cam.transform().forward(), {0, 0, 1});
    cam.transform().LookAt({10, 5, -10});
    ExpectVec(cam.transform().forward(), {1, 0, 0});

    GameObject& canvas = GameObject::Create("canvas");
    GameObject& a = GameObject::Create("a", &canvas.transform());
    GameObject& b = GameObject::Create("b", &canvas.transform());
    GameObject& c = GameObject::Create("c", &canvas.transform());
    // Moving a to the end changes the order from a, b, c to b, c, a, so c shifts to index 1.
    a.transform().SetAsLastSibling();
    EXPECT_EQ(canvas.transform().GetChild(0), &b.transform());
    EXPECT_EQ(canvas.transform().GetChild(2), &a.transform());
    EXPECT_EQ(c.transform().GetSiblingIndex(), 1);
}

}  // namespace

namespace {

TEST_F(TransformTest, EulerAnglesReadBackExactlyAsSet) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {{18, 18}, {35, 35}, {50, 50}, {-7, 353}, {-50, 310}};
    GameObject& parent = GameObject::Create("gauge");
    // The tilt makes local and world angles differ, so mixing them up would show in the results.
    parent.transform().SetEulerAngles({0, 0, 12});
    Transform& needle = GameObject::Create("needle", &parent.transform()).transform();
    for (const Case& c : cases) {
        needle.SetLocalEulerAngles({0, 0, c.in});
        // Exact equality is intended: angles recomputed from a quaternion would carry rounding
        // errors. -7 must read back as 353.
        EXPECT_EQ(needle.localEulerAngles(), Vec3(0, 0, c.out)) << c.in;
        needle.SetEulerAngles({c.in, c.in, 0});
        EXPECT_EQ(needle.eulerAngles(), Vec3(c.out, c.out, 0)) << c.in;
    }
    // Once the rotation changes some other way, the angles are worked out from it again.
    needle.SetLocalEulerAngles({0, 0, 35});
    needle.Rotate({0, 0, 10});
    EXPECT_NEAR(needle.localEulerAngles().z, 45.0f, 1e-3f);
    // The needle's own rotation is not touched after this; the parent's turn alone must make the
    // world angles just set out of date.
    needle.SetEulerAngles({0, 35, 0});
    parent.transform().SetEulerAngles({0, 0, 0});  // turns the needle with it
    EXPECT_EQ(needle.eulerAngles(), math::ToEuler(needle.rotation())) << "no stale angles";
}

TEST_F(TransformTest, SettingTheUpAxisTurnsTheLeastAndKeepsTheHeading) {
    Transform& model = GameObject::Create("model").transform();
    model.SetEulerAngles({0, 30, 0});
    const Vec3 slope = glm::normalize(Vec3(0, 1, -0.3f));
    // A tenth of the way towards the ground normal, as the car model leans.
    const Vec3 target = glm::normalize(model.up() - (model.up() - slope) * 0.1f);
    model.SetUp(target);
    ExpectVec(model.up(), target);
    EXPECT_NEAR(model.eulerAngles().y, 30.0f, 0.5f) << "the heading stays";
    // Opposite directions leave the turning axis open, since many half turns fit, so only the
    // resulting up axis is checked.
    model.SetUp({0, -1, 0});  // upside down: a half turn, still pointing up along -y
    ExpectVec(model.up(), {0, -1, 0});
    // A zero vector has no direction, so the call must leave the model as it was.
    model.SetUp({0, 0, 0});
    ExpectVec(model.up(), {0, -1, 0});
}

}  // namespace
