#include "core/GameBoot.h"

#include "platform/Engine.h"
#include "platform/Log.h"

bool GameBoot::Start() {
    Log::Info(options_.headless ? "starting headless" : "starting");
    (void)engine_;
    return true;
}
