#pragma once

#include <memory>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Camera;

/// Gives a portal-view camera a render texture of the screen's size and puts it on
/// the portal surface's material.
class PortalTextureCamera : public Component {
public:
    /// The portal-view camera.
    Ref<Camera> camB;
    /// The portal surface's material.
    MaterialHandle cameraMatB;

    void Awake() override;
};
