#include "core/GameBoot.h"

#include "core/DataErrorScreen.h"
#include "core/UserData.h"
#include "platform/scene/Engine.h"
#include "platform/data/KeyValueStore.h"
#include "platform/base/Log.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
constexpr const char* kStartScene = "Scenes/Main";
}

GameBoot::GameBoot(Engine& engine, const LaunchOptions& options) : engine_(engine), options_(options) {}

bool GameBoot::Start() {
    Log::Info(options_.headless ? "starting headless" : "starting");
    PhysicsWorld::Start(engine_);
    // A store that cannot be opened is logged; the game then runs on what memory holds.
    PlayerPrefs::Open(KeyValueStore::DefaultFile(options_.dataFile));
    // Read the player record once at start, so a damaged one is reported and kept
    // aside now, before anything could write over it.
    const UserData record = UserData::Load();
    Log::Info("player record: level " + std::to_string(record.level) + ", money " + std::to_string(record.money));
    Resources::SetRoot(Resources::ChooseRoot(options_.assetDir));
    LoadStartScene();
    return true;
}

GameBoot::~GameBoot() {
    PlayerPrefs::Close();
}

GameObject* GameBoot::LoadStartScene() {
    // A broken start scene must not stop the game: the player is told on screen instead.
    auto scene = Resources::Load<Template>(kStartScene);
    if (!scene) {
        DataErrorScreen::Show(std::string("The start scene ") + kStartScene + " could not be loaded from " +
                              Resources::Root() + ".");
        return nullptr;
    }
    GameObject* root = scene->Instantiate();
    if (!root) DataErrorScreen::Show(std::string("The start scene ") + kStartScene + " could not be built.");
    return root;
}
