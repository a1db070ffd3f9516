#include "race/PortalTextureCamera.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialField.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

namespace {

/// The entry's and the exit's views share one target: they are never on screen together
/// (the shortcut piece lies far beyond the stage's view), and each camera draws only
/// while its own surface is seen, only where that surface is.
std::shared_ptr<RenderTexture> SharedView() {
    static std::weak_ptr<RenderTexture> shared;
    const int width = std::max(1, Screen::width()), height = std::max(1, Screen::height());
    std::shared_ptr<RenderTexture> texture = shared.lock();
    if (!texture || texture->width() != width || texture->height() != height) {
        texture = std::make_shared<RenderTexture>(width, height, 24);
        texture->name = "portal view";
        shared = texture;
    }
    return texture;
}

}  // namespace

void PortalTextureCamera::Awake() {
    Camera* camera = camB.Get();
    if (!camera) return;
    std::shared_ptr<RenderTexture> texture = SharedView();
    if (camera->targetTexture && camera->targetTexture != texture) camera->targetTexture->Release();
    camera->targetTexture = texture;
    camera->surfaceMaterial = cameraMatB;
    if (cameraMatB) cameraMatB->mainTexture = texture;
}

GAME_COMPONENT(PortalTextureCamera, field("camB", &PortalTextureCamera::camB),
               field("cameraMatB", &PortalTextureCamera::cameraMatB));
