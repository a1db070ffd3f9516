/*
 * Checks the game's car and track content against what the race code expects of it: how car models
 * draw and take paint, whether the per-car lists agree in length, and whether finish ground stays
 * out of the player car's ground mask. Each test builds the start scene first, then instantiates
 * templates and inspects the resulting objects instead of the asset files. The models and paints
 * come from the GameManager that exists once that scene is built, and the track test follows the
 * references held by the stage's LevelController.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "race/CarTrail.h"
#include "race/EnemyMovement.h"
#include "race/Finish.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "testscenes/RaceTestScene.h"

namespace {

class RaceContent : public ::testing::Test {
protected:
    // Members are built in declaration order, so the engine must stay above the world, whose
    // initializer uses it. GoogleTest makes a new fixture for each test, so each one starts with
    // an engine of its own.
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Start(engine);
    void SetUp() override { Resources::SetRoot(GAME_ASSET_DIR); }

};

// A car is drawn in a few calls (its big parts, its small lit parts merged, its lamps
// merged), and every paint it can wear reaches what is drawn, as the race and the shop
// repaint it: on the first renderer.
TEST_F(RaceContent, EveryCarModelDrawsInAFewCallsAndWearsEachOfItsPaints) {
    ASSERT_NE(RaceTestScene::BuildStartSceneWithoutScreens(), nullptr);
    const GameManager& gm = *GameManager::Instance();
    for (size_t id = 0; id < gm.skins.size(); ++id) {
        GameObject* model = gm.skins[id]->Instantiate();
        ASSERT_NE(model, nullptr) << id;
        // A frame runs before the count, so the limit applies to the model after its components
        // have had a frame, not to its state straight after Instantiate.
        engine.Tick(1.0 / 60.0);
        // Collects the renderers afresh on each call, because the set that is active and enabled
        // may differ after a frame. Inactive or disabled ones are left out, as they don't count as
        // draws.
        auto drawn = [model] {
            std::vector<MeshRenderer*> out;
            for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>())
                if (r->isActiveAndEnabled()) out.push_back(r);
            return out;
        };
        EXPECT_LE(drawn().size(), 5u) << "car model " << id;
        MeshRenderer* body = model->GetComponentInChildren<MeshRenderer>(true);
        // The paints are looked up with the model's own index, so carMats and skins must keep the
        // same order.
        for (const auto& paint : gm.carMats[id].carMats) {
            body->material = paint;
            engine.Tick(1.0 / 60.0);
            // A paint counts as shown in either of two ways: a drawn renderer has it as its
            // material, or a drawn mesh carries its colour among the vertex colours, as merged
            // parts can. The repainted renderer itself therefore need not be among those drawn.
            const auto shows = [&paint](const MeshRenderer* r) {
                const auto& colours = r->mesh->colors;
                return r->material == paint || std::find(colours.begin(), colours.end(), paint->color) != colours.end();
            };
            const auto now = drawn();
            EXPECT_TRUE(std::any_of(now.begin(), now.end(), shows)) << "car model " << id << " in " << paint->name;
        }
        GameObject::Destroy(model);
    }
}

// The car data the race indexes by car model id and colour id.
TEST_F(RaceContent, TheStartSceneHoldsEverythingTheCarsIndex) {
    ASSERT_NE(RaceTestScene::BuildStartSceneWithoutScreens(), nullptr);
    const GameManager& gm = *GameManager::Instance();
    EXPECT_GE(gm.enemyPoints.size(), 8u);
    for (const auto& point : gm.enemyPoints) EXPECT_TRUE(point);
    ASSERT_EQ(gm.skins.size(), 6u);
    // Fatal, unlike the length checks further down, because the lists are meant to be read with
    // one shared id: six models need six paint lists, ids 0 to 5.
    ASSERT_EQ(gm.carMats.size(), gm.skins.size());
    for (const auto& paints : gm.carMats) EXPECT_GE(paints.carMats.size(), 6u);
    EXPECT_LT(gm.minSpeed, gm.maxSpeed);
    EXPECT_LT(gm.gravity, 0.0f);

    for (size_t id = 0; id < gm.skins.size(); ++id) {
        ASSERT_TRUE(gm.skins[id]) << id;
        GameObject* model = gm.skins[id]->Instantiate();
        ASSERT_NE(model, nullptr) << id;
        const CarTrail* trails = model->GetComponent<CarTrail>();
        ASSERT_NE(trails, nullptr) << "car model " << id << " has no trails";
        EXPECT_FALSE(trails->carTrail.empty());
        EXPECT_FALSE(trails->fireTrail.empty());
        GameObject::Destroy(model);
    }
    auto player = Resources::Load<Template>("Prefabs/Cars/PlayerCar");
    auto rival = Resources::Load<Template>("Prefabs/Cars/RivalCar");
    ASSERT_TRUE(player && rival);
    GameObject* p = player->Instantiate();
    GameObject* r = rival->Instantiate();
    ASSERT_TRUE(p && r);
    const PlayerMovement* car = p->GetComponentInChildren<PlayerMovement>();
    const EnemyMovement* enemy = r->GetComponentInChildren<EnemyMovement>();
    ASSERT_TRUE(car && enemy);
    // One offset per model: with six skins, an id of 5 must still find an entry in both lists.
    EXPECT_EQ(car->yOffset.size(), gm.skins.size());
    EXPECT_EQ(car->zOffset.size(), gm.skins.size());
    EXPECT_EQ(enemy->skins.size(), gm.skins.size()) << "rivals wear the player's models, in the paints' order";
    EXPECT_EQ(enemy->yOffset.size(), enemy->skins.size());
    EXPECT_TRUE(enemy->positionChecker);
    EXPECT_EQ(enemy->positionChecker->gameObject().tag, "PositionChecker");
}

// The test track has one finish marker, and its finish ground is never ground to the
// player car: a car held at its speed there would never come to rest. (The generated
// stages have their own content test.)
TEST_F(RaceContent, TheTestTrackHasOneFinishMarkerAndFinishGroundOffTheCarsGround) {
    ASSERT_NE(RaceTestScene::BuildStartSceneWithoutScreens(), nullptr);
    for (const std::string& path : {std::string("Prefabs/Stages/TestTrack")}) {
        auto stage = Resources::Load<Template>(path);
        ASSERT_TRUE(stage) << path;
        GameObject* made = stage->Instantiate();
        ASSERT_NE(made, nullptr) << path;
        const LevelController* level = made->GetComponent<LevelController>();
        ASSERT_NE(level, nullptr) << path;
        ASSERT_TRUE(level->playerObj && level->enemyObj) << path;
        EXPECT_EQ(made->GetComponentsInChildren<Finish>(true).size(), 1u) << path;
        EXPECT_TRUE(level->portalExit) << path;
        GameObject* car = level->playerObj->Instantiate();
        ASSERT_NE(car, nullptr) << path;
        const int ground = car->GetComponentInChildren<PlayerMovement>()->layer;
        int finishGround = 0;
        // Visits the scene's objects and keeps those tagged Finish that sit under this stage, so
        // the start scene's own objects don't count.
        engine.scene().Visit([&](GameObject& go) {
            if (go.CompareTag("Finish") && go.transform().IsChildOf(made->transform())) {
                ++finishGround;
                // The car's layer value is a bit mask, while an object's layer is a bit position.
                // For example, layer 9 gives 1 << 9 = 512: a mask of 768 (256 + 512) shares that
                // bit and fails, a mask of 256 gives 0 and passes.
                EXPECT_EQ(ground & (1 << go.layer), 0) << path << ": '" << go.name << "' is on a ground layer";
            }
            return true;
        });
        // Without this count, a stage with no tagged ground would pass, since the mask check above
        // would never run.
        EXPECT_GT(finishGround, 0) << path << " has no finish ground";
        GameObject::Destroy(car);
        GameObject::Destroy(made);
        engine.Tick(0.02);
    }
}

}  // namespace
