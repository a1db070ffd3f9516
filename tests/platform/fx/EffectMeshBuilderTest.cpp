/*
 * Builds quads from live particle systems and trails and checks their order, colours, size and
 * share of the screen. Effects are created and configured first, a Tick emits them, and Build then
 * lays out what the effect system holds for the given view. Build can be repeated on one builder
 * with changed view or effect settings, each time replacing the earlier result. Vertices come in
 * fours, one group per quad, which the helpers rely on to recover centres and sides.
 */
#include "platform/fx/EffectMeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/fx/EffectSystem.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {

// Puffs do not move and live 5 s, far longer than the few frames run here, so counts and places
// stay fixed between builds.
class EffectMeshBuilderTest : public EngineTest {
protected:
    ParticleSystem& Puff(const Vec3& at, int count, int layer = 0) {
        GameObject& go = GameObject::Create("Puff");
        go.layer = layer;
        go.transform().SetPosition(at);
        ParticleSystem& ps = go.AddComponent<ParticleSystem>();
        ps.startSpeed = Vec2(0.0f);
        ps.startLifetime = Vec2(5.0f);
        // One burst at time zero; with the last value zero the count is exact.
        ps.bursts = {{0.0f, count, 0}};
        ps.Play();
        // Emission waits for the next Tick, so a caller may still change size, colour, shape or
        // position on the returned system.
        return ps;
    }
    // A camera at the origin looking down +z.
    EffectView View() {
        EffectView view;
        // The view is 60 degrees high with a width of 0.5625 of its height. At distance 10 it
        // reaches 5.77 units up and 3.25 to the side.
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
    // The two visible puffs share the default sprite and blending, so their 3 + 2 quads fit one
    // batch.
    ASSERT_EQ(builder.batches().size(), 1u);
    EXPECT_EQ(builder.batches()[0].quadCount, 5u);
    // The far puff's quads come first.
    EXPECT_NEAR(builder.vertices()[0].position.z, 40.0f, 1.0f);
    EXPECT_NEAR(builder.vertices().back().position.z, 10.0f, 1.0f);

    // Past the fog's end nothing is laid out.
    view.fog = true;
    // The nearest visible puff is 10 units away, beyond a fog that ends at 5.
    view.fogStart = 1.0f;
    view.fogEnd = 5.0f;
    builder.Build(*EffectSystem::Get(), view);
    EXPECT_EQ(builder.quadCount(), 0u);
}

TEST_F(EffectMeshBuilderTest, AdditiveQuadsCarryNoAlphaAndBlendedOnesArePremultiplied) {
    ParticleSystem& glow = Puff(Vec3(0, 0, 10), 1);
    glow.additive = true;
    // Both ends of the colour range are equal, so the random pick between them has no effect.
    glow.startColor = glow.startColor2 = Color(1.0f, 0.5f, 0.0f, 0.5f);
    Tick(1);
    EffectMeshBuilder builder;
    builder.Build(*EffectSystem::Get(), View());
    ASSERT_EQ(builder.quadCount(), 1u);
    // Red sits in the lowest byte and alpha in the highest. Half of 255 rounds to 128, a quarter
    // to 64.
    const uint32_t c = builder.vertices()[0].color;
    EXPECT_EQ(c & 0xff, 128u);          // red 1 x alpha 0.5
    EXPECT_EQ((c >> 8) & 0xff, 64u);    // green 0.5 x 0.5
    EXPECT_EQ(c >> 24, 0u);             // adds, covers nothing

    // No tick follows, so the same particle is laid out again: blending is decided at build time,
    // not at emission.
    glow.additive = false;
    builder.Build(*EffectSystem::Get(), View());
    EXPECT_EQ(builder.vertices()[0].color >> 24, 128u);
}

TEST_F(EffectMeshBuilderTest, TrailRibbonHasOneQuadPerSegmentAndTapersToItsEndWidth) {
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition(Vec3(0, 0, 10));
    TrailRenderer& trail = car.AddComponent<TrailRenderer>();
    trail.time = 1.0f;
    // Each move below is exactly this long, so four moves lay four segments. The five frames take
    // 0.1 s, well within the trail's one second, so no point expires.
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
    // The car stays at x = 0, so a ribbon one unit wide at its start reaches at most half a unit
    // to either side.
    for (const EffectVertex& v : builder.vertices()) EXPECT_LE(std::abs(v.position.x), 0.5001f);
}

// Each corner's place on the view, to tell which particles were drawn and how big.
std::vector<Vec3> QuadCentres(const EffectMeshBuilder& builder) {
    std::vector<Vec3> centres;
    const auto& v = builder.vertices();
    // Adding to q instead of subtracting from the size keeps an empty builder from wrapping round.
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
        centres.push_back((v[q].position + v[q + 1].position + v[q + 2].position + v[q + 3].position) * 0.25f);
    }
    // Sorted by place, so two frames compare equal even if their drawing order differs.
    std::sort(centres.begin(), centres.end(), [](const Vec3& a, const Vec3& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    });
    return centres;
}

// Measures from the first corner to the second, which for a square particle is its drawn size.
float QuadSide(const EffectMeshBuilder& builder, size_t quad) {
    const auto& v = builder.vertices();
    return glm::length(v[quad * 4 + 1].position - v[quad * 4].position);
}

TEST_F(EffectMeshBuilderTest, AreaIsWhatTheQuadsCoverOfTheViewCutToItsEdges) {
    // A 2-unit particle 10 units ahead: 2 / (2 * 10 * tan 30) of the height, that over the aspect of the width.
    Puff(Vec3(0, 0, 10), 1).startSize = Vec2(2.0f);
    ParticleSystem& edge = Puff(Vec3(0, 0, 10), 1);  // the same size, its centre on the view's right edge
    edge.startSize = Vec2(2.0f);
    // Half the view's width at distance 10, about 3.25, puts the centre on the edge, so half the
    // quad counts.
    edge.transform().SetPosition(Vec3(10.0f * std::tan(glm::radians(30.0f)) * 0.5625f, 0, 10));
    Tick(1);
    EffectMeshBuilder builder;
    builder.Build(*EffectSystem::Get(), View());
    const float height = 2.0f / (20.0f * std::tan(glm::radians(30.0f)));
    // The height share is 0.173 and the width share 0.308, so a whole quad covers 0.053 of the
    // view. One and a half make 0.08.
    EXPECT_NEAR(builder.screensWanted(), 1.5f * height * height / 0.5625f, 1e-3f);
    EXPECT_FLOAT_EQ(builder.screens(), builder.screensWanted());
}

TEST_F(EffectMeshBuilderTest, ABurstAtTheCameraIsHeldToTheScreenBudgetAndFarBurstsAreLeftAlone) {
    EffectSystem& effects = *EffectSystem::Get();
    ASSERT_GT(effects.screenBudget, 0.0f);
    struct Case {
        const char* what;
        float distance;
        float size;
        int count;
        bool thinned, shrunk;
    };
    // Before cutting to the view's edges, and taking each particle at the burst's centre, the
    // cases ask for about 0.04, 2.1 and 533 screens.
    const Case cases[] = {
        {"far away: drawn as it is", 60.0f, 0.5f, 400, false, false},
        {"near, a little over: fewer, as dense, as big", 4.0f, 1.0f, 25, true, false},
        {"at the camera, many times over: fewer and smaller", 1.5f, 1.5f, 400, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem& burst = Puff(Vec3(0, 0, c.distance), c.count);
        // The cap is raised or lowered to the burst's size, so the number emitted is the case's
        // own and any loss comes from the builder.
        burst.maxParticles = c.count;
        burst.shape = EmitterShape::Sphere;
        // The radius grows with distance, so each burst spans the same angle and only size and
        // count change the coverage.
        burst.radius = c.distance * 0.2f;
        burst.startSize = Vec2(c.size);
        burst.startColor = burst.startColor2 = Color(1.0f, 0.5f, 0.0f, 0.4f);
        // A few small sparks far off: they cost nothing, and stay whatever the burst does.
        ParticleSystem& sparks = Puff(Vec3(0, 0, 30), 12);
        sparks.startSize = Vec2(0.1f);
        Tick(1);
        EffectMeshBuilder builder;
        builder.Build(effects, View());
        // The wanted area is measured before anything is left out, the drawn area after, so only
        // the second is held to the budget.
        EXPECT_EQ(builder.screensWanted() > effects.screenBudget, c.thinned);
        EXPECT_LE(builder.screens(), effects.screenBudget + 1e-3f);
        size_t sparksDrawn = 0, burstDrawn = 0;
        float smallest = c.size;
        uint32_t alpha = 0;
        for (size_t q = 0; q < builder.quadCount(); ++q) {
            const float side = QuadSide(builder, q);
            // Sparks are 0.1 wide, so 0.2 tells them from the burst. A new case must keep its
            // burst above 0.2 even when shrunk to the least scale.
            if (side < 0.2f) {
                ++sparksDrawn;
                continue;
            }
            ++burstDrawn;
            smallest = std::min(smallest, side);
            alpha = std::max(alpha, builder.vertices()[q * 4].color >> 24);
        }
        EXPECT_EQ(sparksDrawn, 12u);
        EXPECT_EQ(burstDrawn < static_cast<size_t>(c.count), c.thinned);
        EXPECT_GT(burstDrawn, 0u);
        // The small margin keeps rounding in the corner positions from passing for shrinking.
        EXPECT_EQ(smallest < c.size * 0.999f, c.shrunk);
        EXPECT_GE(smallest, c.size * EffectBudget::kLeastScale * 0.999f);
        // Each particle kept stands for those left out: denser than one alone (alpha 0.4 is 102).
        if (c.thinned) {
            EXPECT_GT(alpha, 110u);
        } else {
            EXPECT_EQ(alpha, 102u);
        }
        if (c.thinned) {
            // The next frame leaves out the same particles: none flickers.
            const std::vector<Vec3> drawn = QuadCentres(builder);
            Tick(1);
            builder.Build(effects, View());
            // Exact equality works because the particles do not move; a change here means that a
            // different set was kept.
            EXPECT_EQ(QuadCentres(builder), drawn);
        }
        // Both systems must be gone before the next case, or their quads would count towards its
        // area and totals.
        GameObject::Destroy(&burst.gameObject());
        GameObject::Destroy(&sparks.gameObject());
        Tick(1);
    }
}

}  // namespace
