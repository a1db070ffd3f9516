#include "race/PortalTextureCamera.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialField.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

void PortalTextureCamera::Awake() {
    Camera* camera = camB.Get();
    if (!camera) return;
    if (auto* old = dynamic_cast<RenderTexture*>(camera->targetTexture.get())) old->Release();
    auto texture = std::make_shared<RenderTexture>(std::max(1, Screen::width()), std::max(1, Screen::height()), 24);
    texture->name = "portal view";
    camera->targetTexture = texture;
    if (cameraMatB) cameraMatB->mainTexture = texture;
}

GAME_COMPONENT(PortalTextureCamera, field("camB", &PortalTextureCamera::camB),
               field("cameraMatB", &PortalTextureCamera::cameraMatB));
