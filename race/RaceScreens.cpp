/*
 * Holds the two look-up functions given to `Connect` and calls them afresh on each request,
 * keeping no result. Until they are set, both requests return nullptr.
 */
#include "race/RaceScreens.h"

#include "core/GameManager.h"
#include "platform/render/Camera.h"

RaceScreens::Finders& RaceScreens::Installed() {
    // Built on first use, so `Connect` works however early it is called.
    static Finders finders;
    return finders;
}

void RaceScreens::Connect(const Finders& finders) { Installed() = finders; }

RaceDisplay* RaceScreens::Gameplay() {
    auto find = Installed().gameplay;
    return find ? find() : nullptr;
}

Transform* RaceScreens::Canvas() {
    auto find = Installed().canvas;
    return find ? find() : nullptr;
}

Camera* RaceCamera() {
    if (Camera* camera = GameManager::Instance()->cam.Get()) return camera;
    return Camera::main();
}
