#include "core/GameBoot.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

bool GameBoot::Start() {
    Log::Info(options_.headless ? "starting headless" : "starting");
    (void)engine_;
    // A store that cannot be opened is logged; the game then runs on what memory holds.
    PlayerPrefs::Open(KeyValueStore::DefaultFile(options_.dataFile));
    return true;
}

GameBoot::~GameBoot() { PlayerPrefs::Close(); }
