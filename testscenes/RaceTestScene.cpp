/*
 * Builds a playable race from the start scene after cutting the screen nodes out of a copy of its
 * template. Build then loads the track, adds a driver object with the finish gauge and, if asked,
 * the autopilot, and sets the race running. The scene entry point adds what only a watched run
 * needs: physics, environment overrides, autopilot settings and a component that logs the result.
 * A failed step yields nullptr, and the later steps are skipped.
 */
#include "testscenes/RaceTestScene.h"

#include <algorithm>
#include <cstdlib>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/host/LaunchOptions.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/RaceAutopilot.h"
#include "testscenes/TestFinishGauge.h"
#include "testscenes/TestSceneSetup.h"
#include "testscenes/TestTrack.h"

namespace {
constexpr const char* kStartScene = "Scenes/Main";

// Looks at the node's own components by registered type name; entries without a type are passed
// over.
bool IsScreen(const TemplateNode& node) {
    for (const TemplateComponent& c : node.components) {
        if (!c.type) continue;
        const std::string& name = c.type->name();
        if (name == "UIManager" || name == "Canvas") return true;
    }
    return false;
}

// A screen node goes with its whole subtree, and the recursion visits just the children that stay.
// The node passed in is never tested itself, so the root always survives.
void DropScreens(TemplateNode& node) {
    auto& kids = node.children;
    kids.erase(std::remove_if(kids.begin(), kids.end(), [](const TemplateNode& n) { return IsScreen(n); }), kids.end());
    for (TemplateNode& child : kids) DropScreens(child);
}
/// Ends a race without screens where it ends: the game manager's finish routine would
/// bring the screen manager (and with it the whole start-up) to show a result screen
/// that this scene does not have. Logs the result instead.
class RaceEndWatch : public Component {
public:
    // Reports once, when gameplay is off and the player has either stopped or died. Both parts are
    // needed: gameplay being off alone doesn't show that the car's run is over.
    void Update() override {
        GameManager* gm = GameManager::Instance();
        LevelController* level = gm->LevelController.Get();
        PlayerMovement* player = level ? level->playerMovement.Get() : nullptr;
        if (done_ || gm->IsGameplay || !player || !(player->isStop || player->isDie)) return;
        done_ = true;
        if (gm->IFinishGame) gm->StopRoutine(gm->IFinishGame);
        Log::Info("race over: placing " + std::to_string(gm->TempRank) + ", multiplier " +
                  std::to_string(gm->TempMultiplier) + ", coins " + std::to_string(gm->TempMoney) +
                  (player->isDie ? ", car destroyed" : ""));
    }

private:
    bool done_ = false;
};

}  // namespace

GameObject* RaceTestScene::BuildStartSceneWithoutScreens() {
    auto scene = Resources::Load<Template>(kStartScene);
    if (!scene) {
        Log::Error(std::string("race test scene: no start scene ") + kStartScene + " in " + Resources::Root());
        return nullptr;
    }
    // Pruning changes the node tree, so it works on a copy and leaves the loaded template with its
    // screens.
    Template copy = *scene;
    DropScreens(copy.root);
    GameObject* root = copy.Instantiate();
    if (!root) Log::Error("race test scene: the start scene could not be built");
    return root;
}

LevelController* RaceTestScene::Build(bool autopilot) { return Build(autopilot, TestTrack::kStage, TestTrack::kShortcut); }

LevelController* RaceTestScene::Build(bool autopilot, const std::string& stage, const std::string& shortcut) {
    // Has to come first: the game manager used below is part of the start scene.
    if (!BuildStartSceneWithoutScreens()) return nullptr;
    GameManager* gm = GameManager::Instance();
    LevelController* level = TestTrack::Load(*gm, stage, shortcut);
    if (!level) return nullptr;
    GameObject& driver = GameObject::Create("RaceTestDriver");
    driver.AddComponent<TestFinishGauge>();
    if (autopilot) driver.AddComponent<RaceAutopilot>();
    // Set last, so level, gauge and autopilot are all in place when the race begins.
    gm->IsGameplay = true;
    return level;
}

void BuildRaceTestScene(Engine& engine, const LaunchOptions& options, bool autopilot) {
    TestSceneSetup::Open(options, "race test scene");
    PhysicsWorld::Start(engine);
    const char* stage = std::getenv("RACE_STAGE");
    const char* shortcut = std::getenv("RACE_SHORTCUT");
    if (RaceTestScene::Build(autopilot, stage ? stage : TestTrack::kStage,
                             shortcut ? shortcut : TestTrack::kShortcut)) {
        // Finds the object by the name Build gave it; the two strings must stay the same. The end
        // watch is added here, so callers of Build alone keep the manager's own finish routine.
        GameObject* driver = engine.scene().FindByName("RaceTestDriver");
        if (driver) driver->AddComponent<RaceEndWatch>();
        if (auto* pilot = driver ? driver->GetComponent<RaceAutopilot>() : nullptr) {
            pilot->windowWidth = static_cast<float>(options.width);
            // Through the speed-up half of the second landing, into the portal, then the middle.
            pilot->lanes = {{-1e9f, 0.0f}, {240.0f, -4.0f}, {370.0f, 0.0f}};
            pilot->tapAfter = 0.6f;
            // Just the presence of the variable counts, so RACE_DIVE=0 switches this on too.
            pilot->diveInAir = std::getenv("RACE_DIVE") != nullptr;
        }
    }
}
