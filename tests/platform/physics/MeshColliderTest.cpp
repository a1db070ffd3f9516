/*
 * Checks mesh colliders as ground for moving bodies, as a mesh shared between scaled objects, and
 * with faulty data. The ramp tests tilt a box to match the slope, let it fall, and measure the
 * height of its lowest corner above the ideal plane, so sinking and hopping both show up as one
 * number. The plane goes through the origin, as MakeRamp builds it, which is why a plain dot
 * product with the normal is enough.
 */
#include "PhysicsFixture.h"

#include <algorithm>
#include <array>

#include "platform/base/Log.h"

namespace {

// In degrees; used for the ramp's slope and for the tilt of the boxes that land on it.
constexpr float kSlope = 15.0f;

/// Signed distance of the lowest corner of a box body above the ramp's plane.
float Clearance(const Transform& t, const Vec3& half) {
    const float drop = std::tan(kSlope * 3.14159265f / 180.0f);
    // The surface is y = -drop * z, which is y + drop * z = 0, so its normal is (0, 1, drop)
    // scaled to unit length.
    const Vec3 n = glm::normalize(Vec3(0.0f, 1.0f, drop));
    float lowest = 1e9f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign on each axis: i = 5 gives +x, -y, +z. The eight
        // values cover the eight corners.
        const Vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        lowest = std::min(lowest, glm::dot(t.TransformPoint(corner), n));
    }
    return lowest;
}

struct Landing {
    const char* name;
    Vec3 velocity;
    float yawDegrees;
    bool facesDown;  // the mesh's triangles wound the other way round
};

class RampLanding : public PhysicsTest, public ::testing::WithParamInterface<Landing> {};

// A car-sized body lands at 20 units per second on a 30,000-triangle ramp: it must not
// sink through, and once down it must glide over the seams without hopping.
TEST_P(RampLanding, LandsWithoutSinkingOrBouncingOffSeams) {
    const Landing c = GetParam();
    GameObject& ramp = GameObject::Create("Ramp");
    auto& mesh = ramp.AddComponent<MeshCollider>();
    // 100 x 150 quads of two triangles give the 30,000 checked below. The ramp spans x = -50 to 50
    // and z = 0 to 150.
    mesh.SetSharedMesh(MakeRamp(100, 150, kSlope, c.facesDown));
    mesh.SetFriction(0.0f);
    ASSERT_EQ(mesh.sharedMesh()->triangleCount(), 30000u);

    const Vec3 half(0.5f, 0.25f, 1.0f);
    // Box takes full sizes and Clearance half sizes, hence the doubling. The centre starts about
    // 4.5 units from the plane.
    GameObject& car = Box("Car", {0.3f, 2.0f, 10.0f}, half * 2.0f);
    // Turning by the slope about x lays the underside parallel to the ramp, so the body lands flat
    // and not on an edge.
    car.transform().SetEulerAngles({kSlope, c.yawDegrees, 0.0f});
    car.GetComponent<BoxCollider>()->SetFriction(0.0f);
    Rigidbody& rb = Body(car);
    rb.constraints = 96;
    rb.SetVelocity(c.velocity);

    float lowest = 1e9f, highestAfterLanding = -1e9f;
    bool landed = false;
    for (int i = 0; i < 250; ++i) {
        Step();
        const float clearance = Clearance(car.transform(), half);
        lowest = std::min(lowest, clearance);
        // Tested before landed is updated, so the landing step itself is not counted. The first 26
        // steps are left out as well, to keep the impact apart from the glide.
        if (landed && i > 25) highestAfterLanding = std::max(highestAfterLanding, clearance);
        landed = landed || clearance < 0.05f;
        const Vec3 at = car.transform().position();
        // Stops 10 units before the end and 5 before the sides, since running off the edge would
        // read as a hop or as sinking.
        if (at.z > 140.0f || std::abs(at.x) > 45.0f) break;  // the end or the side of the ramp
    }
    ASSERT_TRUE(landed);
    EXPECT_GT(lowest, -0.1f) << "sank into the ramp";
    EXPECT_LT(highestAfterLanding, 0.05f) << "hopped off a seam";
    // The ramp's foot is near y = -40.2; a body more than 5 units below that has fallen through.
    EXPECT_GT(car.transform().position().y, -std::tan(kSlope * 3.14159265f / 180.0f) * 150.0f - 5.0f);
}

// In the cases with forward speed the ramp drops away faster than the body's 4 units per second:
// at 20 along z it falls 20 * 0.268 = 5.4. Gravity has to close the gap, so they touch down at a
// shallow angle.
INSTANTIATE_TEST_SUITE_P(
    Ramp, RampLanding,
    ::testing::Values(Landing{"StraightDown", {0.0f, -20.0f, 0.0f}, 0.0f, false},
                      Landing{"DownTheSlope", {0.0f, -4.0f, 20.0f}, 0.0f, false},
                      Landing{"AcrossTheSeams", {8.0f, -4.0f, 18.0f}, 0.0f, false},
                      Landing{"WoundTheOtherWay", {0.0f, -4.0f, 20.0f}, 0.0f, true}),
    [](const ::testing::TestParamInfo<Landing>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BodyFallsOntoMeshRampAndComesToRest) {
    GameObject& ramp = GameObject::Create("Ramp");
    auto& mesh = ramp.AddComponent<MeshCollider>();
    mesh.SetSharedMesh(MakeRamp(20, 20, kSlope));
    mesh.SetFriction(1.0f);
    const Vec3 half(0.5f, 0.5f, 0.5f);
    // Dropped flat from one unit above the slope.
    GameObject& block = Box("Block", {0.0f, 0.0f, 0.0f});
    block.transform().SetEulerAngles({kSlope, 0.0f, 0.0f});
    const float drop = std::tan(kSlope * 3.14159265f / 180.0f);
    const Vec3 n = glm::normalize(Vec3(0.0f, 1.0f, drop));
    // Takes the point of the plane at z = 8 and moves 1.5 along the normal. Half the block's
    // height is 0.5, which leaves the gap of one unit.
    block.transform().SetPosition(Vec3(0.0f, -drop * 8.0f, 8.0f) + n * 1.5f);
    block.GetComponent<BoxCollider>()->SetFriction(1.0f);
    auto& blockLog = block.AddComponent<ContactLog>();
    Rigidbody& rb = Body(block);
    Step(200);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(Clearance(block.transform(), half), 0.0f, 0.03f);
    // One entry over 200 steps: resting across several triangles must not report the ramp again.
    EXPECT_EQ(blockLog.Count(false, "Ramp"), 1);
    RaycastHit hit;
    // The ray starts inside the block, and the hit is expected to be the ramp and not the block
    // itself.
    ASSERT_TRUE(Physics::Raycast(block.transform().position(), {0, -1, 0}, hit, 2.0f));
    EXPECT_EQ(hit.collider, &mesh);
    EXPECT_NEAR(hit.normal.y, n.y, 1e-3f);
}

TEST_F(PhysicsTest, OneMeshServesCollidersOfDifferentScales) {
    MeshHandle shared = MakeRamp(10, 10, 0.0f);
    GameObject& a = GameObject::Create("A");
    a.AddComponent<MeshCollider>().SetSharedMesh(shared);
    GameObject& b = GameObject::Create("B");
    b.transform().SetPosition({100.0f, 0.0f, 0.0f});
    // Scales one object and not the shared mesh, so the ray at z = 15 hits B and misses A.
    b.transform().SetLocalScale({2.0f, 1.0f, 2.0f});
    b.AddComponent<MeshCollider>().SetSharedMesh(shared);
    RaycastHit hit;
    // B's ramp reaches 20 units along z; A's only 10.
    EXPECT_TRUE(Physics::Raycast({100.0f, 5.0f, 15.0f}, {0, -1, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, 15.0f}, {0, -1, 0}, hit));
    EXPECT_TRUE(Physics::Raycast({0.0f, 5.0f, 5.0f}, {0, -1, 0}, hit));
}

TEST_F(PhysicsTest, BrokenMeshesAreLeftOutWithALogLine) {
    LogCapture log;
    auto broken = std::make_shared<MeshData>();
    broken->name = "broken";
    broken->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    broken->indices = {0, 2, 1, 0, 1, 7};  // the second triangle points past the vertices
    GameObject& a = GameObject::Create("Partly");
    a.AddComponent<MeshCollider>().SetSharedMesh(broken);
    GameObject::Create("NoMesh").AddComponent<MeshCollider>();
    auto empty = std::make_shared<MeshData>();
    GameObject::Create("Empty").AddComponent<MeshCollider>().SetSharedMesh(empty);
    // Set well away from the origin so that it cannot be what the last raycast hits.
    GameObject& body = Box("Body", {5.0f, 5.0f, 5.0f});
    body.AddComponent<MeshCollider>().SetSharedMesh(broken);
    Body(body);
    Step(2);
    EXPECT_TRUE(log.Contains("past its 3 vertices"));
    EXPECT_TRUE(log.Contains("'NoMesh' has no mesh"));
    EXPECT_TRUE(log.Contains("has no triangles"));
    EXPECT_TRUE(log.Contains("cannot be part of a dynamic rigid body"));
    // The point (0.2, 0.2) lies inside the first triangle, as 0.2 + 0.2 is less than 1.
    EXPECT_TRUE(Physics::Raycast({0.2f, 1.0f, 0.2f}, {0, -1, 0})) << "the good triangle stays";
}

}  // namespace
