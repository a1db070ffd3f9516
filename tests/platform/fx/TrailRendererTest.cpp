/*
 * Moves an object frame by frame and checks the length of the ribbon behind it. Points age in game
 * time, so the length settles at speed times lifetime, shrinks once the object stops and holds
 * while time is frozen. Switching off or a far jump must drop the old points, not join them to the
 * new place.
 */
#include "platform/fx/TrailRenderer.h"

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {

class TrailRendererTest : public EngineTest {
protected:
    TrailRenderer& Trail(float time) {
        GameObject& go = GameObject::Create("Car");
        TrailRenderer& trail = go.AddComponent<TrailRenderer>();
        trail.time = time;
        trail.minVertexDistance = 0.1f;
        return trail;
    }
    // Frames of 0.02 s moving the object `speed` units per second along z.
    void Drive(TrailRenderer& trail, float speed, int frames) {
        // The step assumes 0.02 s frames and ignores the time scale, so a caller in slow motion
        // scales the speed itself.
        for (int i = 0; i < frames; ++i) {
            trail.transform().Translate(Vec3(0, 0, speed * 0.02f));
            Tick(1);
        }
    }
};

TEST_F(TrailRendererTest, LengthIsTheDistanceCoveredInItsTime) {
    struct Case {
        float time, speed, timeScale, expected;
    };
    // 10 x 0.5 = 5 and 30 x 0.2 = 6. In slow motion a frame covers 0.04 units and a point lives
    // 125 frames, again 5.
    for (const Case& c : {Case{0.5f, 10.0f, 1.0f, 5.0f}, Case{0.2f, 30.0f, 1.0f, 6.0f},
                          // Slow motion: the same frames cover a fifth of the ground, and the
                          // points live five times as many frames.
                          Case{0.5f, 10.0f, 0.2f, 5.0f}}) {
        SCOPED_TRACE(c.time);
        engine->clock().timeScale = c.timeScale;
        TrailRenderer& trail = Trail(c.time);
        Tick(1);
        // 300 frames outlast the longest point life of 125, so the length has settled.
        Drive(trail, c.speed * c.timeScale, 300);
        EXPECT_NEAR(trail.Length(), c.expected, 0.35f);
        GameObject::Destroy(&trail.gameObject());
        Tick(1);
    }
}

TEST_F(TrailRendererTest, StoppedItFadesToNothingAndFrozenTimeKeepsIt) {
    TrailRenderer& trail = Trail(0.5f);
    Tick(1);
    Drive(trail, 10.0f, 50);
    ASSERT_GT(trail.Length(), 4.5f);
    engine->clock().timeScale = 0.0f;
    // Two seconds of real time, four times the trail's life, must remove nothing.
    Tick(100);
    EXPECT_GT(trail.Length(), 4.5f);
    engine->clock().timeScale = 1.0f;
    Tick(13);  // a quarter second: half the ribbon is gone
    EXPECT_NEAR(trail.Length(), 2.5f, 0.35f);
    // 33 frames since time resumed make 0.66 s, so even the newest point has passed its 0.5 s.
    Tick(20);
    EXPECT_NEAR(trail.Length(), 0.0f, 1e-3f);
}

TEST_F(TrailRendererTest, SwitchingOffOrJumpingFarStartsItAfresh) {
    TrailRenderer& trail = Trail(0.5f);
    Tick(1);
    // 0.4 s of driving is less than the trail's life, so old points remain for the switch-off to
    // clear.
    Drive(trail, 10.0f, 20);
    ASSERT_GT(trail.points().size(), 2u);
    trail.gameObject().SetActive(false);
    trail.transform().SetPosition(Vec3(0, 0, 100));
    trail.gameObject().SetActive(true);
    Tick(1);
    EXPECT_NEAR(trail.Length(), 0.0f, 1e-3f);

    // Lays a fresh ribbon first, so the jump has something to drop.
    Drive(trail, 10.0f, 20);
    trail.transform().SetPosition(Vec3(5000, 0, 100));  // through a portal
    Tick(1);
    EXPECT_NEAR(trail.Length(), 0.0f, 1e-3f);
}

}  // namespace
