#include "platform/fx/EffectMeshBuilder.h"

#include <gtest/gtest.h>

#include "platform/fx/EffectSystem.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {

class EffectMeshBuilderTest : public EngineTest {
protected:
    ParticleSystem& Puff(const Vec3& at, int count, int layer = 0) {
        GameObject& go = GameObject::Create("Puff");
        go.layer = layer;
        go.transform().SetPosition(at);
        ParticleSystem& ps = go.AddComponent<ParticleSystem>();
        ps.startSpeed = Vec2(0.0f);
        ps.startLifetime = Vec2(5.0f);
        ps.bursts = {{0.0f, count, 0}};
        ps.Play();
        return ps;
    }
    // A camera at the origin looking down +z.
    EffectView View() {
        EffectView view;
        view.viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), 0.5625f, 0.3f, 1000.0f) *
                              glm::lookAtLH(Vec3(0.0f), Vec3(0, 0, 1), Vec3(0, 1, 0));
        return view;
    }
};

TEST_F(EffectMeshBuilderTest, OneBatchFarToNearLeavingOutWhatTheCameraCannotSee) {
    Puff(Vec3(0, 0, 10), 3);
    Puff(Vec3(0, 0, 40), 2);
    Puff(Vec3(0, 0, -20), 4);     // behind the camera
    Puff(Vec3(0, 0, 20), 5, 7);   // on a layer the camera leaves out
    Tick(1);
    EffectView view = View();
    view.cullingMask = ~(1u << 7);
    EffectMeshBuilder builder;
    builder.Build(*EffectSystem::Get(), view);
    ASSERT_EQ(builder.quadCount(), 5u);
    ASSERT_EQ(builder.batches().size(), 1u);
    EXPECT_EQ(builder.batches()[0].quadCount, 5u);
    // The far puff's quads come first.
    EXPECT_NEAR(builder.vertices()[0].position.z, 40.0f, 1.0f);
    EXPECT_NEAR(builder.vertices().back().position.z, 10.0f, 1.0f);

    // Past the fog's end nothing is laid out.
    view.fog = true;
    view.fogStart = 1.0f;
    view.fogEnd = 5.0f;
    builder.Build(*EffectSystem::Get(), view);
    EXPECT_EQ(builder.quadCount(), 0u);
}

TEST_F(EffectMeshBuilderTest, AdditiveQuadsCarryNoAlphaAndBlendedOnesArePremultiplied) {
    ParticleSystem& glow = Puff(Vec3(0, 0, 10), 1);
    glow.additive = true;
    glow.startColor = glow.startColor2 = Color(1.0f, 0.5f, 0.0f, 0.5f);
    Tick(1);
    EffectMeshBuilder builder;
    builder.Build(*EffectSystem::Get(), View());
    ASSERT_EQ(builder.quadCount(), 1u);
    const uint32_t c = builder.vertices()[0].color;
    EXPECT_EQ(c & 0xff, 128u);          // red 1 x alpha 0.5
    EXPECT_EQ((c >> 8) & 0xff, 64u);    // green 0.5 x 0.5
    EXPECT_EQ(c >> 24, 0u);             // adds, covers nothing

    glow.additive = false;
    builder.Build(*EffectSystem::Get(), View());
    EXPECT_EQ(builder.vertices()[0].color >> 24, 128u);
}

TEST_F(EffectMeshBuilderTest, TrailRibbonHasOneQuadPerSegmentAndTapersToItsEndWidth) {
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition(Vec3(0, 0, 10));
    TrailRenderer& trail = car.AddComponent<TrailRenderer>();
    trail.time = 1.0f;
    trail.minVertexDistance = 1.0f;
    trail.startWidth = 1.0f;
    trail.endWidth = 0.0f;
    Tick(1);
    for (int i = 0; i < 4; ++i) {
        car.transform().Translate(Vec3(0, 0, 1));
        Tick(1);
    }
    EffectMeshBuilder builder;
    builder.Build(*EffectSystem::Get(), View());
    EXPECT_EQ(builder.quadCount(), 4u);
    for (const EffectVertex& v : builder.vertices()) EXPECT_LE(std::abs(v.position.x), 0.5001f);
}

}  // namespace
