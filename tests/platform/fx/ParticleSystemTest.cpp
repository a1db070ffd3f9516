/*
 * Steps particle systems frame by frame and checks how many particles live, where they are and how
 * fast they move. A test changes the system that Emitter returns, then ticks, and emission happens
 * within those ticks. Frames last 0.02 s of real time, scaled by the engine's clock, so expected
 * values follow from frame counts. The effect system's live list shows whether a system still
 * takes part in the frame.
 */
#include "platform/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/data/Template.h"
#include "platform/fx/EffectSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {

class ParticleSystemTest : public EngineTest {
protected:
    // A still emitter whose particles live exactly `life` seconds.
    ParticleSystem& Emitter(float life, int burst = 0, float rate = 0.0f) {
        GameObject& go = GameObject::Create("Emitter");
        ParticleSystem& ps = go.AddComponent<ParticleSystem>();
        // Both ends of the lifetime range are the same, so a burst's particles expire together.
        ps.startLifetime = Vec2(life);
        ps.startSpeed = Vec2(0.0f);
        ps.rateOverTime = rate;
        // Without a burst or a rate the emitter stays empty.
        if (burst > 0) ps.bursts = {{0.0f, burst, 0}};
        ps.duration = 1.0f;
        ps.maxParticles = 1000;
        ps.Play();
        return ps;
    }
    const std::vector<ParticleSystem*>& Live() { return EffectSystem::Get()->liveSystems(); }
};

// The burst is seen at frame 1, still whole at frame 24 (0.48 s) and gone by frame 26 (0.52 s).
// Thirty more frames reach 1.12 s, past the one-second cycle.
TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheSystemDropsOutOfTheFrame) {
    ParticleSystem& ps = Emitter(0.5f, 20);
    Tick(1);
    EXPECT_EQ(ps.particleCount(), 20);
    Tick(23);  // 0.48 s
    EXPECT_EQ(ps.particleCount(), 20);
    Tick(2);
    EXPECT_EQ(ps.particleCount(), 0);
    // Done emitting (a one-second cycle) and empty: no longer simulated or drawn.
    Tick(30);
    EXPECT_FALSE(ps.isAlive());
    EXPECT_TRUE(Live().empty());
}

TEST_F(ParticleSystemTest, RateEmitsPerSecondOfOneCycleUpToTheCap) {
    struct Case {
        float rate;
        int cap;
        bool looping;
        int expected;  // alive after 1.5 s, particles living 10 s
    };
    // 50 a second over a single one-second cycle gives 50; the same rate stops at a cap of 30;
    // looping at 20 a second for 1.5 s gives 30.
    for (const Case& c : {Case{50.0f, 1000, false, 50}, Case{50.0f, 30, false, 30}, Case{20.0f, 1000, true, 30}}) {
        SCOPED_TRACE(c.rate);
        ParticleSystem& ps = Emitter(10.0f, 0, c.rate);
        ps.maxParticles = c.cap;
        ps.looping = c.looping;
        Tick(75);
        // One particle either way is allowed, as the rate adds up in fractions over the 75 frames.
        EXPECT_NEAR(ps.particleCount(), c.expected, 1);
        GameObject::Destroy(&ps.gameObject());
        Tick(1);
    }
}

TEST_F(ParticleSystemTest, GameTimeDrivesItSlowMotionStretchesAndZeroFreezes) {
    ParticleSystem& ps = Emitter(1.0f, 10);
    Tick(1);
    ASSERT_EQ(ps.particleCount(), 10);
    // 200 frozen frames are 4 s of real time, four times the particles' life, yet none may age.
    engine->clock().timeScale = 0.0f;
    Tick(200);
    EXPECT_EQ(ps.particleCount(), 10);
    engine->clock().timeScale = 0.2f;
    Tick(200);  // 4 s of frames, 0.8 s of game time
    EXPECT_EQ(ps.particleCount(), 10);
    // Game time is now 0.02 + 0.8 + 0.24 = 1.06 s, just past the one-second life.
    Tick(60);  // 0.24 s more
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, SwitchedOffItDropsItsParticlesAndPlaysAgainWhenSwitchedOn) {
    ParticleSystem& ps = Emitter(5.0f, 12);
    Tick(1);
    ASSERT_EQ(ps.particleCount(), 12);
    // The particles have 5 s to live, so their loss comes from switching off and not from age.
    // Switching on again emits a whole new burst.
    ps.gameObject().SetActive(false);
    Tick(1);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(Live().empty());
    ps.gameObject().SetActive(true);
    Tick(1);
    EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindWhileLocalOnesMoveWithTheObject) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        ParticleSystem& ps = Emitter(5.0f, 5);
        ps.simulationSpace = space;
        // Set before the first tick, so the burst is emitted here; the later move of 10 along x is
        // what separates the two spaces.
        ps.gameObject().transform().SetPosition(Vec3(1, 2, 3));
        Tick(1);
        ps.gameObject().transform().SetPosition(Vec3(11, 2, 3));
        Tick(1);
        const Vec3 expected = space == SimulationSpace::World ? Vec3(1, 2, 3) : Vec3(11, 2, 3);
        // The centre is given in world coordinates in both spaces, so one comparison serves them.
        EXPECT_NEAR(glm::length(ps.boundsCentre() - expected), 0.0f, 1e-3f) << static_cast<int>(space);
        GameObject::Destroy(&ps.gameObject());
        Tick(1);
    }
}

TEST_F(ParticleSystemTest, GravityAndDragShapeTheFlight) {
    ParticleSystem& ps = Emitter(5.0f, 1);
    ps.shape = EmitterShape::Cone;
    // A cone with no angle sends the particle straight up, so the whole speed is in y.
    ps.angle = 0.0f;
    ps.radius = 0.0f;
    ps.startSpeed = Vec2(10.0f);
    ps.gravity = 10.0f;
    // This frame emits the particle; the 50 after it make the one second of flight.
    Tick(1);
    // Thrown straight up at 10 with gravity 10: at the top after one second.
    Tick(50);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_NEAR(ps.particles()[0].velocity.y, 0.0f, 0.05f);
    // 10 x 1 - 10 x 1 / 2 = 5. The tolerance leaves room for moving in steps of 0.02 s.
    EXPECT_NEAR(ps.particles()[0].position.y, 5.0f, 0.25f);

    ParticleSystem& dragged = Emitter(5.0f, 1);
    dragged.shape = EmitterShape::Cone;
    dragged.angle = 0.0f;
    dragged.startSpeed = Vec2(10.0f);
    dragged.drag = 1.0f;
    // One frame to emit and one second of drag at 1, which leaves 10 / e, about 3.68.
    Tick(51);
    EXPECT_NEAR(dragged.particles()[0].velocity.y, 10.0f * std::exp(-1.0f), 0.1f);
}

TEST_F(ParticleSystemTest, TemplatesSetEveryKindOfField) {
    auto t = Template::Parse(R"({"name": "Fx", "components": {"ParticleSystem": {
        "duration": 0.2, "bursts": [{"time": 0, "count": 4}, {"time": 0.1, "count": 3, "countMax": 3}],
        "shape": "Sphere", "radius": 0.4, "startLifetime": [2, 2], "startSpeed": [0, 0],
        "randomColors": ["#ff0000", "#00ff00"], "sizeOverLife": [0, 1, 0], "renderMode": "Stretched",
        "simulationSpace": "World", "sprite": "VFX/Spark", "additive": true}}})",
                             "Fx.json");
    ASSERT_TRUE(t);
    GameObject* copy = t->Instantiate();
    ASSERT_NE(copy, nullptr);
    ParticleSystem* ps = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->renderMode, ParticleRenderMode::Stretched);
    EXPECT_EQ(ps->sprite.atlas, "VFX");
    EXPECT_EQ(ps->sprite.name, "Spark");
    EXPECT_TRUE(ps->additive);
    // Ten frames make 0.2 s, past the second burst at 0.1 s, and particles live 2 s, so 4 + 3 are
    // alive.
    Tick(10);  // both bursts, from a copy that plays by itself
    EXPECT_EQ(ps->particleCount(), 7);
    for (const Particle& p : ps->particles()) {
        // With no speed the particles stay where the sphere of radius 0.4 placed them, round the
        // copy at the origin.
        EXPECT_LE(glm::length(p.position), 0.4001f);
        // Each particle takes one listed colour whole; a blend of the two would fail.
        EXPECT_TRUE(p.color == Color(1, 0, 0, 1) || p.color == Color(0, 1, 0, 1));
    }
}

}  // namespace
