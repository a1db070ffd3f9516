#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class GameObject;

/// A portal gate: picks its colour variant and whether its view surface shows,
/// from the game's portal switches.
class Portal : public Component {
public:
    /// The view surface.
    Ref<GameObject> texture;
    Ref<GameObject> bluePortal;
    Ref<GameObject> goldPortal;

    void Awake() override;
};
