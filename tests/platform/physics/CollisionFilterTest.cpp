/*
 * Checks the ways to keep two colliders from meeting: by ignored pair, by layer matrix, by a layer
 * changed at run time and by settings read from scene data. The main test holds a model
 * overlapping its own body and measures how far the body is pushed up, then sends in a coin
 * trigger and a rival model to show that the filter has not silenced other contacts. The remaining
 * tests cover ignoring one shape of a compound body, and the layer masks of raycasts.
 */
#include "PhysicsFixture.h"

#include "platform/data/Template.h"

namespace {

constexpr int kModelLayer = 8;
constexpr int kBodyLayer = 9;

/// Keeps a car model sitting on its body every physics step, as the car controller does.
class FollowBody : public Component {
public:
    Ref<GameObject> body;
    Vec3 offset{0.0f};
    void FixedUpdate() override {
        // Once the body is gone the reference yields null and the model stays where it was last
        // put.
        if (GameObject* b = body.Get()) transform().SetPosition(b->transform().position() + offset);
    }
};

/// Moves its object along x every physics step.
class Slide : public Component {
public:
    float perStep = 0.0f;
    void FixedUpdate() override { transform().Translate({perStep, 0.0f, 0.0f}); }
};

// None is the control case with no filter; the others each switch off contact between model and
// body in their own way.
enum class Separation { None, IgnoredPair, LayerMatrix, LayerSetLater, SceneData };

struct SeparationCase {
    const char* name;
    Separation how;
};

class ModelOnItsBody : public PhysicsTest, public ::testing::WithParamInterface<SeparationCase> {};

TEST_P(ModelOnItsBody, NeverPushesItsBodyYetMeetsTriggersAndRivalModels) {
    const Separation how = GetParam().how;
    Ground();
    GameObject& body = Box("Body", {0.0f, 0.5f, 0.0f});
    body.layer = kBodyLayer;
    Body(body);
    // The model is a sibling of the body, wider than it and sunk into it.
    GameObject& model = Box("Model", {0.0f, 0.3f, 0.0f}, {1.6f, 1.0f, 2.0f});
    // LayerSetLater starts on layer 0, which the ignored pair 8 and 9 does not cover, so model and
    // body do meet during the first steps.
    model.layer = how == Separation::LayerSetLater ? 0 : kModelLayer;
    auto& follow = model.AddComponent<FollowBody>();
    follow.body = &body;
    // Matches the starting heights, 0.5 for the body and 0.3 for the model, so the first
    // FixedUpdate causes no jump.
    follow.offset = {0.0f, -0.2f, 0.0f};
    auto& modelLog = model.AddComponent<ContactLog>();

    switch (how) {
        case Separation::None: break;
        case Separation::IgnoredPair:
            Physics::IgnoreCollision(*model.GetComponent<Collider>(), *body.GetComponent<Collider>());
            // Asked with the arguments swapped, as the pair has no order. The layer case below
            // does the same.
            EXPECT_TRUE(Physics::GetIgnoreCollision(*body.GetComponent<Collider>(), *model.GetComponent<Collider>()));
            break;
        case Separation::LayerMatrix:
        case Separation::LayerSetLater:
            Physics::IgnoreLayerCollision(kModelLayer, kBodyLayer);
            EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kBodyLayer, kModelLayer));
            break;
        case Separation::SceneData: {
            // The numbers 8 and 9 must be kept equal to kModelLayer and kBodyLayer, since the raw
            // string cannot refer to the constants.
            auto settings = Template::Parse(R"({"name": "Physics", "components": {
                "PhysicsSettings": {"ignoreLayerPairs": [[8, 9], [40, 1]]}}})",
                                            "Settings.json");
            ASSERT_TRUE(settings);
            ASSERT_NE(settings->Instantiate(), nullptr);
            break;
        }
    }
    Step(2);
    if (how == Separation::LayerSetLater) {
        model.layer = kModelLayer;  // changed at run time: from now on they pass through
        // Drops contacts logged before the layer change, so the last check on "Body" covers just
        // the time after it.
        modelLog.entries.clear();
    }
    Step(48);
    const float lift = body.transform().position().y - 0.5f;
    if (how == Separation::None) {
        // Proves that the overlap really lifts an unfiltered body; without this, a lift near zero
        // in the other cases would mean little. The case ends here because the positions used
        // below assume a model still at its starting height.
        EXPECT_GT(lift, 0.5f) << "the fixture must show the fault it guards against";
        return;
    }
    EXPECT_NEAR(lift, 0.0f, 0.05f) << "the model pushed its own body";

    // A pick-up on the way, and a rival's model driving into ours from the side.
    GameObject& coin = Box("Coin", {0.0f, 0.3f, 0.0f}, Vec3(0.5f), true);
    auto& coinLog = coin.AddComponent<ContactLog>();
    // Its left face starts at 4 - 0.8 = 3.2 and the model's right face is at 0.8. Closing 2.4
    // units at 0.05 per step takes 48 steps, so 55 steps leave a few in contact.
    GameObject& rival = Box("RivalModel", {4.0f, 0.1f, 0.0f}, {1.6f, 1.0f, 2.0f});
    rival.layer = kModelLayer;
    rival.AddComponent<Slide>().perStep = -0.05f;
    Step(55);
    EXPECT_EQ(coinLog.Count(true, "Model"), 1);
    ASSERT_EQ(modelLog.Count(false, "RivalModel"), 1);
    for (const auto& e : modelLog.entries) {
        // The model's log also holds the coin; a trigger entry carries no contact points to
        // examine.
        if (e.trigger || e.other != "RivalModel") continue;
        ASSERT_GE(e.collision.contactCount(), 1);
        // They meet on the model's right face, x = 0.8.
        EXPECT_NEAR(e.collision.GetContact(0).point.x, 0.8f, 0.15f);
        // The normal points from the rival towards the model, which is along -x as the rival comes
        // from the right.
        EXPECT_LT(e.collision.GetContact(0).normal.x, -0.9f);
    }
    EXPECT_EQ(modelLog.Count(false, "Body"), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, ModelOnItsBody,
                         ::testing::Values(SeparationCase{"None", Separation::None},
                                           SeparationCase{"IgnoredPair", Separation::IgnoredPair},
                                           SeparationCase{"LayerMatrix", Separation::LayerMatrix},
                                           SeparationCase{"LayerSetLater", Separation::LayerSetLater},
                                           SeparationCase{"SceneData", Separation::SceneData}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, IgnoringOneShapeOfACompoundBodyLeavesItsOtherShapesSolid) {
    // Without gravity the car stays level with the posts, and there is no ground to add contacts.
    Physics::SetGravity(Vec3(0.0f));
    GameObject& car = GameObject::Create("Car");
    auto& front = car.AddComponent<BoxCollider>();
    front.SetCenter({0.0f, 0.0f, 1.0f});
    auto& back = car.AddComponent<BoxCollider>();
    back.SetCenter({0.0f, 0.0f, -1.0f});
    Body(car);
    // Two posts slide in, one towards each shape; only the front one is ignored.
    GameObject& postFront = Box("PostFront", {3.0f, 0.0f, 1.0f});
    postFront.AddComponent<Slide>().perStep = -0.05f;
    GameObject& postBack = Box("PostBack", {3.0f, 0.0f, -1.0f});
    postBack.AddComponent<Slide>().perStep = -0.05f;
    auto& log = car.AddComponent<ContactLog>();
    // The pair is made of colliders and not of bodies, so the back shape of the same car has to
    // stay solid.
    Physics::IgnoreCollision(front, *postFront.GetComponent<Collider>());
    // Sixty steps of -0.05 carry both posts from x = 3 to x = 0, where the car's shapes started.
    Step(60);
    EXPECT_EQ(log.Count(false, "PostFront"), 0);
    EXPECT_EQ(log.Count(false, "PostBack"), 1);

    // Told to meet again, they do.
    Physics::IgnoreCollision(front, *postFront.GetComponent<Collider>(), false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(front, *postFront.GetComponent<Collider>()));
    // The front post has had no contact logged so far, so lifting the filter must give exactly one
    // new contact.
    Step(2);
    EXPECT_EQ(log.Count(false, "PostFront"), 1);
}

TEST_F(PhysicsTest, DefaultRaycastLayersSkipTheIgnoreRaycastLayer) {
    GameObject& label = Box("Label", {0.0f, 2.0f, 0.0f});
    // The label's top is at y = 2.5, between the ray's start at 5 and the ground at 0, so a ray
    // that does not skip it hits it first.
    label.layer = Physics::IgnoreRaycastLayer;
    Ground();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, Physics::Infinity,
                                 Physics::DefaultRaycastLayers));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    ASSERT_TRUE(Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Label") << "all layers still include it";
}

}  // namespace
