/*
 * Casts rays into small scenes and checks which collider answers, at what distance, and what the
 * hit still reports later. A table of cases shares one fixed scene and varies the origin,
 * direction, length and layer mask. The single tests after it move, reparent, relayer or destroy
 * objects between rays, often without a physics step, so a ray must see the scene as it stands at
 * the call. Most expected distances are the ray's start height of 10 less the height of the
 * surface below.
 */
#include "PhysicsFixture.h"

#include "platform/base/Log.h"

namespace {

struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    // One bit for each layer: a collider on layer n can be hit only when bit n is set, so 0 hits
    // nothing.
    int layerMask;
    const char* expectHit;  // nullptr: no hit
    float expectDistance;
};

// The scene: ground top at y = 0 (layer 8), a box on layer 3 standing at x = 5
// (top at y = 2), a trigger volume over the origin, a ball at x = -5 (layer 0).
class RaycastCases : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
protected:
    // Runs before each case, so every ray meets a newly built scene.
    void SetUp() override {
        Ground().layer = 8;
        Box("Crate", {5.0f, 1.0f, 0.0f}, Vec3(2.0f)).layer = 3;
        // The zone spans y = 1 to 5 and shares the ground's layer. A ray from y = 10 would report
        // it at distance 5 if triggers counted, and no mask could hide it without hiding the
        // ground too.
        Box("Zone", {0.0f, 3.0f, 0.0f}, Vec3(4.0f), true).layer = 8;
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition({-5.0f, 1.0f, 0.0f});
        ball.AddComponent<SphereCollider>().SetRadius(1.0f);
    }
};

TEST_P(RaycastCases, NearestHitByLayerAndLength) {
    const RayCase c = GetParam();
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.layerMask);
    if (!c.expectHit) {
        // The collider may be null here, so its name is read only behind a check.
        EXPECT_FALSE(found) << "hit " << (hit.collider ? hit.collider->gameObject().name : "?");
        return;
    }
    // Both asserts end the test before a missing collider could be dereferenced below.
    ASSERT_TRUE(found);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().name, c.expectHit);
    EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f);
    // The hit point must lie on the ray at the reported distance. The direction is normalized
    // first because distances are in world units, whatever length the caller's direction has.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * hit.distance)), 0.0f, 1e-3f);
}

// Layer 8 is the bit 256 and layer 3 the bit 8, the layers given to the ground and the crate in
// SetUp.
constexpr int kGround = 1 << 8;
constexpr int kCrate = 1 << 3;

// NearestOfTwo and MaskSkipsCrate cast the same ray: with all layers it stops on the crate's top
// at 10 - 2 = 8, with the ground's bit alone it goes on to 10. Sideways starts at x = -10 and
// meets the ball's near side at -5 - 1 = -6, so at 4.
INSTANTIATE_TEST_SUITE_P(
    Scene, RaycastCases,
    ::testing::Values(
        // Triggers are never hit: the ray goes through the zone down to the ground.
        RayCase{"ThroughTrigger", {0, 10, 0}, {0, -1, 0}, Physics::Infinity, Physics::AllLayers, "Ground", 10.0f},
        // The direction's length does not matter, only its way.
        RayCase{"ShortDirection", {0, 10, 0}, {0, -0.5f, 0}, Physics::Infinity, Physics::AllLayers, "Ground", 10.0f},
        RayCase{"TooShort", {0, 10, 0}, {0, -2, 0}, 9.9f, Physics::AllLayers, nullptr, 0.0f},
        RayCase{"JustLongEnough", {0, 10, 0}, {0, -2, 0}, 10.01f, Physics::AllLayers, "Ground", 10.0f},
        RayCase{"NearestOfTwo", {5, 10, 0}, {0, -1, 0}, Physics::Infinity, Physics::AllLayers, "Crate", 8.0f},
        RayCase{"MaskSkipsCrate", {5, 10, 0}, {0, -1, 0}, Physics::Infinity, kGround, "Ground", 10.0f},
        RayCase{"MaskOnlyCrate", {0, 10, 0}, {0, -1, 0}, Physics::Infinity, kCrate, nullptr, 0.0f},
        RayCase{"EmptyMask", {5, 10, 0}, {0, -1, 0}, Physics::Infinity, 0, nullptr, 0.0f},
        RayCase{"DefaultLayerBall", {-5, 10, 0}, {0, -1, 0}, Physics::Infinity, 1, "Ball", 8.0f},
        // A body probing the ground below itself does not hit its own shape.
        RayCase{"StartsInsideCrate", {5, 1, 0}, {0, -1, 0}, 2.0f, Physics::AllLayers, "Ground", 1.0f},
        RayCase{"StartsInsideBall", {-5, 1, 0}, {0, -1, 0}, 2.0f, Physics::AllLayers, "Ground", 1.0f},
        RayCase{"Sideways", {-10, 1, 0}, {1, 0, 0}, Physics::Infinity, Physics::AllLayers, "Ball", 4.0f},
        RayCase{"ZeroDirection", {0, 10, 0}, {0, 0, 0}, Physics::Infinity, Physics::AllLayers, nullptr, 0.0f},
        RayCase{"NegativeLength", {0, 10, 0}, {0, -1, 0}, -1.0f, Physics::AllLayers, nullptr, 0.0f},
        RayCase{"NanOrigin", {NAN, 10, 0}, {0, -1, 0}, Physics::Infinity, Physics::AllLayers, nullptr, 0.0f}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaycastSeesCollidersCreatedAndMovedThisFrame) {
    GameObject& crate = Box("Crate", {0.0f, 1.0f, 0.0f}, Vec3(2.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // The crate's top is at 1 + 1 = 2, and 10 - 2 = 8. No step has run yet, so the ray itself has
    // to take in the new collider.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    EXPECT_GT(hit.normal.y, 0.99f);
    crate.transform().SetPosition({0.0f, 5.0f, 0.0f});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // Moved to y = 5, the top is at 6, which leaves 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    crate.layer = 5;
    // A mask of 1 holds only layer 0's bit, so the change to layer 5 must count at once as well.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, Physics::Infinity, 1));
    GameObject::Destroy(&crate);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0})) << "a destroyed object is gone at once";
}

TEST_F(PhysicsTest, RaysBetweenStepsSeeAColliderMovedByItsParent) {
    GameObject& cart = GameObject::Create("Cart");
    GameObject& crate = Box("Crate", {0.0f, 1.0f, 0.0f}, Vec3(2.0f));
    crate.transform().SetParent(&cart.transform(), true);
    Step(1);
    RaycastHit hit;
    // Three rays over an unchanged scene come before the cart moves, so the ray after the move
    // must not repeat their answer.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // Only the parent is touched. The crate's world centre becomes 1 + 3 = 4 and its top 5, so the
    // distance drops to 5.
    cart.transform().SetPosition({0.0f, 3.0f, 0.0f});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f) << "the crate rides with the cart, seen before the next step";
    cart.transform().SetPosition({20.0f, 3.0f, 0.0f});
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
}

TEST_F(PhysicsTest, ASpinningBallStaysPutUntilItOrItsParentMoves) {
    GameObject& cart = GameObject::Create("Cart");
    GameObject& ball = GameObject::Create("Ball", &cart.transform());
    ball.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    ball.AddComponent<SphereCollider>().SetRadius(1.0f);
    float turn = 0.0f;
    // Turning a ball about its own centre leaves its surface where it was, so only the moves made
    // between these calls may change what a ray finds.
    const auto spinAndStep = [&] {
        turn += 30.0f;
        ball.transform().SetLocalEulerAngles({0.0f, turn, 0.0f});
        Step(1);
    };
    RaycastHit hit;
    spinAndStep();
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    // The ball's own local position stays the same here. Its world position still becomes (5, 1,
    // 0), which the old ray misses and the ray at x = 5 meets at 8.
    cart.transform().SetPosition({5.0f, 0.0f, 0.0f});
    spinAndStep();
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit)) << "the ball went with its cart";
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    // Now the parent stands still and the child moves: the top rises to 3 + 1 = 4, and 10 - 4 = 6.
    ball.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    spinAndStep();
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f) << "the ball moved on its cart";
}

TEST_F(PhysicsTest, RaycastHitsARigidBodyAndNamesIt) {
    Physics::SetGravity(Vec3(0.0f));
    GameObject& car = Box("Car", {0.0f, 0.0f, 0.0f});
    Rigidbody& rb = Body(car);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    // The body is compared by address, so the hit must name this very component and not an equal
    // one.
    EXPECT_EQ(hit.rigidbody(), &rb);
    EXPECT_EQ(hit.transform(), &car.transform());

    // A hit kept past the life of what it hit reads empty instead of dangling.
    GameObject::Destroy(&car);
    Step(1);
    EXPECT_EQ(hit.collider.Get(), nullptr);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
}

}  // namespace
