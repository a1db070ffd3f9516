/*
 * Drops a rigid body onto a static floor, with both declared in one JSON template, and checks that
 * a wrongly typed field stops a template from parsing. Parsing yields a template, instantiating it
 * yields the root object, and ticking the engine then moves the body.
 */
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/data/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace {

using PhysicsTemplateTest = EngineTest;

TEST_F(PhysicsTemplateTest, ABodyDeclaredInATemplateFallsOntoAFloorDeclaredInIt) {
    PhysicsWorld::Start(*engine);
    auto crate = Template::Parse(R"({
        "name": "Yard",
        "children": [
            {"name": "Floor", "position": [0, -0.5, 0],
             "components": {"BoxCollider": {"size": [20, 1, 20]}}},
            {"name": "Crate", "position": [0, 3, 0], "tag": "Player",
             "components": [{"type": "Rigidbody", "mass": 2, "constraints": 96},
                            {"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.9}]}
        ]})",
                                 "Yard.json");
    ASSERT_TRUE(crate);
    GameObject* yard = crate->Instantiate();
    ASSERT_NE(yard, nullptr);
    GameObject& box = yard->transform().Find("Crate")->gameObject();
    auto* body = box.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 2.0f);
    EXPECT_EQ(body->constraints, 96);
    EXPECT_FLOAT_EQ(box.GetComponent<BoxCollider>()->friction(), 0.9f);
    // 150 ticks of 0.02 are 3 seconds. Free fall over the 2.5 units down to the floor takes about
    // 0.7, so the crate has time to settle.
    Tick(150, 0.02);
    // The floor's top is at -0.5 + 1/2 = 0, and the crate's centre rests half its height above
    // that.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f) << "rests on the floor";
}

TEST_F(PhysicsTemplateTest, AWrongFieldTypeIsOneClearError) {
    LogCapture log;
    auto broken = Template::Parse(R"({"components": {"Rigidbody": {"mass": "heavy"}}})", "Broken.json");
    EXPECT_FALSE(broken);
    EXPECT_EQ(log.Count("Broken.json"), 1);
    EXPECT_TRUE(log.Contains("mass"));
}

}  // namespace
