#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

/// Sits on the root of every shortcut piece: where the player car enters it and
/// where its exit portal stands.
class LevelControllerShortcut : public Component {
public:
    TransformRef<Transform> spawnPoint;
    TransformRef<Transform> portalExit;
    /// Position of the exit portal when the piece was created.
    Vec3 startPos{0.0f};

    void Awake() override;
};
