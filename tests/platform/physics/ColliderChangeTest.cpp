/*
 * Checks that a collider already held by the physics world picks up a later change to its size,
 * centre, trigger flag, radius, layer, enabled state or friction, and that a body can be made
 * kinematic while it falls. The parameterised test builds a floor that cannot hold a box, steps
 * the world, applies one change, then drops a box and looks at where it ends up. The step between
 * building and changing matters: without it the world would first see the floor in its changed
 * state and the update path would go untested.
 */
#include "tests/platform/physics/PhysicsFixture.h"

#include <functional>

namespace {

constexpr int kOtherLayer = 9;

/// A floor that a falling box misses (or passes through) as it is first built; one
/// change made through the collider's or the object's own API, after the world has
/// held the floor for a few steps, makes the box land on it.
struct FloorChange {
    const char* name;
    // Takes the fixture as an argument because the table is built at namespace scope, before any
    // fixture object exists.
    std::function<GameObject&(PhysicsTest&)> makeFloor;
    std::function<void(GameObject&)> change;
};

class ColliderChange : public PhysicsTest, public ::testing::WithParamInterface<FloorChange> {
public:
    // Public way in to the protected Box helper, as the lambdas in the table are not members of
    // the fixture.
    GameObject& MakeBox(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false) {
        return Box(name, position, size, trigger);
    }
};

// The box falls at x = 0 from y = 2; a floor that holds it has its top at y = 0.
const FloorChange kChanges[] = {
    {"Size",
     [](PhysicsTest& t) -> GameObject& {
         // Spans x = 2.5 to 3.5, clear of the box at -0.5 to 0.5. Widened to 8 it spans -1 to 7
         // and reaches under the box.
         return static_cast<ColliderChange&>(t).MakeBox("Floor", {3.0f, -0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
     },
     [](GameObject& floor) { floor.GetComponent<BoxCollider>()->SetSize({8.0f, 1.0f, 8.0f}); }},
    {"Center",
     [](PhysicsTest& t) -> GameObject& {
         // Spans x = 2 to 4 at first. Moving the centre by -3 shifts it to -1 to 1 while the
         // object itself stays put.
         return static_cast<ColliderChange&>(t).MakeBox("Floor", {3.0f, -0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
     },
     [](GameObject& floor) { floor.GetComponent<BoxCollider>()->SetCenter({-3.0f, 0.0f, 0.0f}); }},
    {"Trigger",
     [](PhysicsTest& t) -> GameObject& {
         return static_cast<ColliderChange&>(t).MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 8.0f}, true);
     },
     [](GameObject& floor) { floor.GetComponent<BoxCollider>()->SetIsTrigger(false); }},
    {"Radius",
     [](PhysicsTest&) -> GameObject& {
         // The top of the sphere is at -4 + 0.5 = -3.5 as built, and at -4 + 4 = 0 once the radius
         // has grown.
         GameObject& floor = GameObject::Create("Floor");
         floor.transform().SetPosition({0.0f, -4.0f, 0.0f});
         floor.AddComponent<SphereCollider>().SetRadius(0.5f);
         return floor;
     },
     [](GameObject& floor) { floor.GetComponent<SphereCollider>()->SetRadius(4.0f); }},
    {"Layer",
     [](PhysicsTest& t) -> GameObject& {
         GameObject& floor = static_cast<ColliderChange&>(t).MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 8.0f});
         floor.layer = kOtherLayer;
         return floor;
     },
     [](GameObject& floor) { floor.layer = 0; }},
    {"Enabled",
     [](PhysicsTest& t) -> GameObject& {
         GameObject& floor = static_cast<ColliderChange&>(t).MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 8.0f});
         floor.GetComponent<BoxCollider>()->SetEnabled(false);
         return floor;
     },
     [](GameObject& floor) { floor.GetComponent<BoxCollider>()->SetEnabled(true); }},
};

TEST_P(ColliderChange, ReachesTheWorldAtTheNextStep) {
    // Set for all the cases, but it matters just to the one that puts its floor on kOtherLayer;
    // the box stays on layer 0.
    world.SetLayersCollide(0, kOtherLayer, false);
    GameObject& floor = GetParam().makeFloor(*this);
    Step(3);  // the floor is in the world, standing still, before it changes
    GetParam().change(floor);
    GameObject& box = Box("Crate", {0.0f, 2.0f, 0.0f});
    Body(box);
    Step(100);
    // Half the height of a unit box above a floor top at y = 0. A box that missed the floor would
    // be far below this by now.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f) << "the box rests on the changed floor";
}

INSTANTIATE_TEST_SUITE_P(Fields, ColliderChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AFloorMadeRoughStopsABoxSlidingOnIt) {
    GameObject& floor = Ground();
    floor.GetComponent<BoxCollider>()->SetFriction(0.0f);
    GameObject& box = Box("Crate", {0.0f, 0.5f, 0.0f});
    // Both surfaces start without friction, so the later stop can be put down to the change on the
    // floor alone.
    box.GetComponent<BoxCollider>()->SetFriction(0.0f);
    Body(box).SetVelocity({0.0f, 0.0f, 5.0f});
    Step(10);
    EXPECT_NEAR(box.GetComponent<Rigidbody>()->velocity().z, 5.0f, 0.05f) << "slides freely on ice";
    floor.GetComponent<BoxCollider>()->SetFriction(1.0f);
    Step(100);
    EXPECT_NEAR(box.GetComponent<Rigidbody>()->velocity().z, 0.0f, 0.05f) << "the rough floor stops it";
}

TEST_F(PhysicsTest, ABodyMadeKinematicStopsFallingAtTheNextStep) {
    GameObject& box = Box("Crate", {0.0f, 10.0f, 0.0f});
    Rigidbody& rb = Body(box);
    Step(5);
    rb.isKinematic = true;
    // Read after five steps of falling, so the body has speed when it turns kinematic. The exact
    // comparison below fails if any of that speed still moves it.
    const float y = box.transform().position().y;
    Step(20);
    EXPECT_FLOAT_EQ(box.transform().position().y, y) << "a kinematic body is moved only by its transform";
}

}  // namespace
