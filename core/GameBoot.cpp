#include "core/GameBoot.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Template.h"

namespace {
constexpr const char* kStartScene = "Scenes/Main";
}

bool GameBoot::Start() {
    Log::Info(options_.headless ? "starting headless" : "starting");
    Resources::SetRoot(Resources::ChooseRoot(options_.assetDir));
    LoadStartScene();
    return true;
}

GameObject* GameBoot::LoadStartScene() {
    // A broken start scene must not stop the game: it starts with an empty scene instead.
    auto scene = Resources::Load<Template>(kStartScene);
    if (!scene) {
        Log::Error(std::string("the start scene ") + kStartScene + " could not be loaded from " + Resources::Root() +
                   "; starting with an empty scene");
        return nullptr;
    }
    GameObject* root = scene->Instantiate();
    if (!root) Log::Error(std::string("the start scene ") + kStartScene + " could not be built; starting with an empty scene");
    return root;
}
