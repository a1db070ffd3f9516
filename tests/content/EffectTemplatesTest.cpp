/*
 * Loads visual effect templates from the game's real assets, instantiates them in a test engine
 * and checks that their sprites resolve. The particle effects are also ticked, and the summed
 * particle count at set moments tells whether an effect shows, keeps going or dies out. The trails
 * are built and looked up but not run.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/fx/EffectMeshBuilder.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class EffectTemplatesTest : public EngineTest {
protected:
    // The root is changed after the base set-up and put back before the base tear-down, so tests
    // elsewhere in this process find the default folder again.
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(GAME_ASSET_DIR);
    }
    void TearDown() override {
        Resources::SetRoot("assets");
        EngineTest::TearDown();
    }
    // Sums over the whole hierarchy, since an effect may be spread over several particle systems;
    // 0 means that all of them have run dry.
    static int Live(GameObject& root) {
        int count = 0;
        for (ParticleSystem* ps : root.GetComponentsInChildren<ParticleSystem>()) count += ps->particleCount();
        return count;
    }
};

// The effects the race asks for, and whether they keep going (the finish confetti
// stays until its stage goes; the others are over well within their 2 s).
struct EffectCase {
    const char* name;
    bool lasting;
};

TEST_F(EffectTemplatesTest, EveryEffectBuildsWithItsSpritesShowsAtOnceAndEndsInTime) {
    for (const EffectCase& c : {EffectCase{"Car_Hit", false}, EffectCase{"Get_Coin", false},
                                EffectCase{"Car_Explode", false}, EffectCase{"Confetti_Direct", true}}) {
        SCOPED_TRACE(c.name);
        // Starts before the load, so warnings from loading, building and ticking all count against
        // this effect.
        LogCapture log;
        auto effect = Resources::Load<Template>(std::string("Prefabs/VFX/") + c.name);
        ASSERT_TRUE(effect);
        GameObject* copy = effect->Instantiate();
        ASSERT_NE(copy, nullptr);
        const auto systems = copy->GetComponentsInChildren<ParticleSystem>();
        ASSERT_FALSE(systems.empty());
        for (ParticleSystem* ps : systems) EXPECT_NE(EffectMeshBuilder::Resolve(ps->sprite), nullptr) << ps->gameObject().name;
        Tick(8);
        EXPECT_GT(Live(*copy), 10);
        // A short effect must be empty after 8 + 95 = 103 ticks; a lasting one must still show
        // then and 500 ticks later.
        Tick(95);  // about 2 s
        if (c.lasting) {
            EXPECT_GT(Live(*copy), 10);
            Tick(500);
            EXPECT_GT(Live(*copy), 10);
        } else {
            EXPECT_EQ(Live(*copy), 0);
        }
        for (const auto& line : log.lines()) EXPECT_LT(line.level, LogLevel::Warning) << line.text;
        GameObject::Destroy(copy);
        Tick(1);
    }
}

TEST_F(EffectTemplatesTest, CarTrailsBuildWithTheirSprites) {
    for (const char* name : {"Trail_Normal", "Trail_Fire"}) {
        SCOPED_TRACE(name);
        auto trail = Resources::Load<Template>(std::string("Prefabs/VFX/") + name);
        ASSERT_TRUE(trail);
        GameObject* copy = trail->Instantiate();
        ASSERT_NE(copy, nullptr);
        // The ribbon must sit on the template's root object, while particle systems are optional
        // and may sit deeper.
        TrailRenderer* ribbon = copy->GetComponent<TrailRenderer>();
        ASSERT_NE(ribbon, nullptr);
        EXPECT_NE(EffectMeshBuilder::Resolve(ribbon->sprite), nullptr);
        for (ParticleSystem* ps : copy->GetComponentsInChildren<ParticleSystem>())
            EXPECT_NE(EffectMeshBuilder::Resolve(ps->sprite), nullptr);
    }
}

}  // namespace
