#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class GameObject;

/// A display object that turns slowly about the world's vertical axis.
class GetSkin : public Component {
public:
    /// Degrees per second of game time.
    static constexpr float ROTATION_SPEED = 50.0f;

    std::vector<Ref<GameObject>> skins;

    void Update() override;
    /// Hides every object of `skins`.
    void ChangeSkin();
};
