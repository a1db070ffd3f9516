// The generated stages and shortcut pieces, loaded the way the level load loads
// them: each must build without a log line and hold what the race needs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "race/EnemyMovement.h"
#include "race/Finish.h"
#include "race/LevelController.h"
#include "race/LevelControllerShortcut.h"
#include "race/PlayerMovement.h"
#include "testscenes/RaceTestScene.h"
#include "core/GameManager.h"

namespace {

// Spelled as in the prefab file names, since AllShortcuts builds its paths from these words.
const char* const kThemes[5] = {"Desert", "Beach", "Jungle", "Snow", "Mountain"};

// Every tag the cars' contact handlers test, and the neutral one.
const std::set<std::string> kTrackTags = {"Untagged", "Ground",     "Jump",      "Increase",  "Decrease",  "Booster",
                                          "Coin",     "PortalEnter", "PortalRed", "PortalExit", "FinishLine", "Finish"};

// Depth first, each parent before its children. Nothing here skips inactive objects, so a caller
// that wants only live ones filters for itself, as Tagged does.
void ForEachObject(GameObject& root, const std::function<void(GameObject&)>& visit) {
    visit(root);
    for (Transform* child : root.transform().children()) ForEachObject(child->gameObject(), visit);
}

// Matches come in the order of the walk. An object switched off, itself or through a parent, is
// left out, so a count made from this result covers what is active in the scene at that moment.
std::vector<GameObject*> Tagged(GameObject& root, const std::string& tag) {
    std::vector<GameObject*> found;
    ForEachObject(root, [&](GameObject& o) {
        if (o.tag == tag && o.activeInHierarchy()) found.push_back(&o);
    });
    return found;
}

// Looks at direct children only and takes the first one named Mark that has a renderer with a
// mesh. Without one it returns an empty string, which contains neither mark name, so the check in
// the stage test fails and shows the blank.
std::string MarkMesh(GameObject& zone) {
    for (Transform* child : zone.transform().children()) {
        auto* renderer = child->gameObject().GetComponent<MeshRenderer>();
        if (child->gameObject().name == "Mark" && renderer && renderer->mesh) return renderer->mesh->name;
    }
    return "";
}

class StageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        // A fixed seed makes whatever draws on the engine's random numbers come out alike in each
        // run, so a failure can be repeated.
        config.randomSeed = 7;
        engine = std::make_unique<Engine>(config);
        PhysicsWorld::Start(*engine);
        Resources::SetRoot(GAME_ASSET_DIR);
    }
    void TearDown() override { engine.reset(); }

    /// Loads and builds a template, recording every log line it causes.
    GameObject* Build(const std::string& path) {
        auto tmpl = Resources::Load<Template>(path);
        if (!tmpl) return nullptr;
        GameObject* copy = tmpl->Instantiate();
        engine->Tick(0.02);  // colliders join the physics world, RoadTag turns its pieces
        return copy;
    }

    /// The layers a car counts as ground, read from the car templates the stage names.
    static int GroundMask(const std::shared_ptr<Template>& playerCar) {
        // Stays 0 when there is no template, no copy or no PlayerMovement in it. With 0 no ground
        // layer is known, which is why the stage test asserts on the mask before using it.
        int mask = 0;
        if (playerCar) {
            GameObject* car = playerCar->Instantiate();
            // PlayerMovement::layer is already a bit mask and is merged as it is, unlike
            // GameObject::layer, an index that the tests shift into a bit.
            if (auto* p = car ? car->GetComponentInChildren<PlayerMovement>(true) : nullptr) mask |= p->layer;
            // The copy serves only to read the mask, so it is destroyed and not left standing in
            // the scene under test.
            if (car) GameObject::Destroy(car);
        }
        return mask;
    }

    /// Height of the road under (x, z), or NaN where there is none.
    static float RoadBelow(float x, float y, float z, int mask) {
        RaycastHit hit;
        // The ray starts 5 above y and runs 40 straight down, so with y = 2 it finds road between
        // heights 7 and -33. Ordered comparisons with NaN are false, hence callers test for it
        // with std::isnan.
        if (!Physics::Raycast({x, y + 5.0f, z}, {0, -1, 0}, hit, 40.0f, mask)) return NAN;
        return hit.point.y;
    }

    std::unique_ptr<Engine> engine;
};

class StageTemplates : public StageFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StageTemplates, BuildsCleanlyAndHoldsWhatTheRaceNeeds) {
    const std::string path = "Prefabs/Stages/Stage" + std::to_string(GetParam());
    // Has to exist before Build, so that the lines written while loading, instantiating and
    // ticking are all caught.
    LogCapture log;
    GameObject* stage = Build(path);
    ASSERT_NE(stage, nullptr) << path;
    for (const auto& line : log.lines()) EXPECT_LT(line.level, LogLevel::Warning) << path << ": " << line.text;

    auto* level = stage->GetComponent<LevelController>();
    ASSERT_NE(level, nullptr) << "the level controller sits on the stage's root";
    EXPECT_TRUE(level->playerObj);
    EXPECT_TRUE(level->enemyObj);
    ASSERT_TRUE(level->portalEnter.Get());
    ASSERT_TRUE(level->portalExit.Get());
    EXPECT_LE(level->minSpeedEnemy, level->maxSpeedEnemy);
    EXPECT_GT(level->minSpeedEnemy, 0.0f);

    EXPECT_EQ(stage->GetComponentsInChildren<Finish>(true).size(), 1u) << "exactly one finish marker";

    std::set<std::string> misspelt;
    ForEachObject(*stage, [&](GameObject& o) {
        if (!kTrackTags.count(o.tag)) misspelt.insert(o.tag);
    });
    // The message is evaluated only when the expectation fails, so begin() isn't read from an
    // empty set.
    EXPECT_TRUE(misspelt.empty()) << "unknown tag " << *misspelt.begin();

    const int ground = GroundMask(level->playerObj);
    ASSERT_NE(ground, 0) << "the player car names its ground layers";
    const auto finishGround = Tagged(*stage, "Finish");
    ASSERT_FALSE(finishGround.empty());
    for (GameObject* g : finishGround) {
        // The object's layer is an index: with layer 8 the bit is 256, and a ground mask of 256
        // would give a non-zero result and fail here. Ground objects must pass the opposite check
        // below.
        EXPECT_EQ(ground & (1 << g->layer), 0) << g->name << ": a grounded car would never come to rest";
        EXPECT_NE(g->GetComponent<Collider>(), nullptr) << g->name;
    }
    for (GameObject* g : Tagged(*stage, "Ground")) EXPECT_NE(ground & (1 << g->layer), 0) << g->name;

    // The entry portal stands on the road, inside the band the car can steer over,
    // and the car comes back further down the road than it left.
    GameObject& portal = level->portalEnter->gameObject();
    EXPECT_EQ(portal.tag, "PortalEnter");
    const Vec3 p = portal.transform().position();
    EXPECT_LE(std::abs(p.x), 7.0f);
    const float road = RoadBelow(p.x, p.y, p.z, ground);
    ASSERT_FALSE(std::isnan(road)) << "no road under the entry portal";
    auto* gate = portal.GetComponent<BoxCollider>();
    ASSERT_TRUE(gate && gate->isTrigger());
    // Lower edge of the trigger box: a portal at height 2 whose box has centre 1 and height 6
    // reaches down to 2 + 1 - 3 = 0, which passes for a road at 0.
    EXPECT_LE(p.y + gate->center().y - gate->size().y * 0.5f, road + 0.5f) << "a car on the road passes under the portal";
    const Vec3 back = level->portalExit->position();
    EXPECT_GT(back.z, p.z + 50.0f);
    EXPECT_FALSE(std::isnan(RoadBelow(back.x, back.y, back.z, ground))) << "no road where the car comes back";

    // Whatever way a landing is turned, its zones read right without colour:
    // arrows where the car speeds up, crosses where it slows down.
    int zones = 0;
    for (const char* tag : {"Increase", "Decrease"}) {
        for (GameObject* zone : Tagged(*stage, tag)) {
            ++zones;
            const std::string mark = MarkMesh(*zone);
            // find gives npos when the expected word is not in the mesh name, so a missing mark
            // and a wrong one both fail.
            EXPECT_NE(mark.find(std::string(tag) == "Increase" ? "ZoneArrows" : "ZoneCrosses"), std::string::npos)
                << zone->name << " is tagged " << tag << " but marked " << mark;
            EXPECT_FALSE(std::isnan(RoadBelow(zone->transform().position().x, zone->transform().position().y,
                                              zone->transform().position().z, ground)));
        }
    }
    // Without a zone the loop above would check nothing and still pass. The count covers both tags
    // together, so one kind alone is enough.
    EXPECT_GT(zones, 0);
    EXPECT_FALSE(Tagged(*stage, "Jump").empty());
    EXPECT_FALSE(Tagged(*stage, "Coin").empty());
    EXPECT_EQ(Tagged(*stage, "FinishLine").size(), 1u);
    for (GameObject* red : Tagged(*stage, "PortalRed")) EXPECT_LE(std::abs(red->transform().position().x), 7.0f);
}

// Range leaves out its end, so this runs stages 1 to 50.
INSTANTIATE_TEST_SUITE_P(AllStages, StageTemplates, ::testing::Range(1, 51),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

// The rivals start at the game manager's points, the player at its car's own place:
// all nine must stand over the start area that every stage begins with.
TEST_F(StageFixture, TheStartPointsStandOnEveryStagesStartArea) {
    ASSERT_NE(RaceTestScene::BuildStartSceneWithoutScreens(), nullptr);
    GameManager* gm = GameManager::Instance();
    // Must hold before the loop below, which reads entries 0 to 7 by index.
    ASSERT_GE(gm->enemyPoints.size(), 8u) << "the level controller places eight rivals";
    std::vector<Vec3> points;
    for (size_t i = 0; i < 8; ++i) {
        ASSERT_TRUE(gm->enemyPoints[i].Get()) << "start point " << i;
        points.push_back(gm->enemyPoints[i]->position());
    }
    auto car = Resources::Load<Template>("Prefabs/Cars/PlayerCar");
    ASSERT_TRUE(car);
    points.push_back(car->root.position);
    const int ground = GroundMask(car);
    for (int stage : {1, 25, 50}) {
        GameObject* built = Build("Prefabs/Stages/Stage" + std::to_string(stage));
        ASSERT_NE(built, nullptr);
        for (const Vec3& p : points) {
            const float road = RoadBelow(p.x, p.y, p.z, ground);
            EXPECT_FALSE(std::isnan(road)) << "stage " << stage << ": no road under " << p.x << ", " << p.z;
            EXPECT_NEAR(road, 0.0f, 0.01f) << "the start area is flat at height 0";
        }
        // Destruction is completed by the tick. A stage still standing could answer the rays meant
        // for the next one.
        GameObject::Destroy(built);
        engine->Tick(0.02);
    }
}

struct ShortcutName {
    std::string path;
};
// GoogleTest finds this overload by its name and uses it to print the parameter as its path.
void PrintTo(const ShortcutName& s, std::ostream* os) { *os << s.path; }

// Five themes with five numbers each give 25 paths, from Prefabs/Shortcut/Shortcut_Desert_01 to
// Prefabs/Shortcut/Shortcut_Mountain_05.
std::vector<ShortcutName> AllShortcuts() {
    std::vector<ShortcutName> all;
    for (const char* theme : kThemes)
        for (int n = 1; n <= 5; ++n) all.push_back({"Prefabs/Shortcut/Shortcut_" + std::string(theme) + "_0" + std::to_string(n)});
    return all;
}

class ShortcutTemplates : public StageFixture, public ::testing::WithParamInterface<ShortcutName> {};

TEST_P(ShortcutTemplates, BuildsCleanlyWithItsSpawnPointAndExit) {
    const std::string& path = GetParam().path;
    LogCapture log;
    GameObject* piece = Build(path);
    ASSERT_NE(piece, nullptr) << path;
    for (const auto& line : log.lines()) EXPECT_LT(line.level, LogLevel::Warning) << path << ": " << line.text;

    auto* shortcut = piece->GetComponent<LevelControllerShortcut>();
    ASSERT_NE(shortcut, nullptr);
    ASSERT_TRUE(shortcut->spawnPoint.Get());
    ASSERT_TRUE(shortcut->portalExit.Get());
    EXPECT_EQ(shortcut->portalExit->gameObject().tag, "PortalExit");
    auto* gate = shortcut->portalExit->gameObject().GetComponent<BoxCollider>();
    ASSERT_TRUE(gate && gate->isTrigger());
    EXPECT_LT(std::abs(piece->transform().position().x), 0.01f) << "built around x = 0; the level load moves it";

    // A shortcut piece is checked against the shared player car's template, whereas a stage brings
    // its own through playerObj.
    const int ground = GroundMask(Resources::Load<Template>("Prefabs/Cars/PlayerCar"));
    const Vec3 spawn = shortcut->spawnPoint->position();
    const Vec3 exit = shortcut->portalExit->position();
    EXPECT_FALSE(std::isnan(RoadBelow(spawn.x, spawn.y, spawn.z, ground))) << "the car arrives over road";
    EXPECT_FALSE(std::isnan(RoadBelow(exit.x, exit.y, exit.z, ground))) << "the exit stands on the road";
    EXPECT_GT(exit.z, spawn.z);
    std::set<std::string> misspelt;
    ForEachObject(*piece, [&](GameObject& o) {
        if (!kTrackTags.count(o.tag)) misspelt.insert(o.tag);
    });
    EXPECT_TRUE(misspelt.empty()) << "unknown tag " << *misspelt.begin();
    EXPECT_GE(Tagged(*piece, "Coin").size(), 20u) << "a bonus run is rich in coins";
    EXPECT_GE(Tagged(*piece, "Booster").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(AllPieces, ShortcutTemplates, ::testing::ValuesIn(AllShortcuts()), [](const auto& info) {
    // Keeps what follows the last slash, such as Shortcut_Desert_01, because a test name may hold
    // only letters, digits and underscores.
    return info.param.path.substr(info.param.path.rfind('/') + 1);
});

}  // namespace
