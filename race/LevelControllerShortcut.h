#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

/// The controller of a shortcut piece: where the player car enters it and where
/// its exit portal stands.
class LevelControllerShortcut : public Component {
public:
    /// Where the player car appears when it takes the entry portal.
    TransformRef<> spawnPoint;
    /// The exit portal of the piece.
    TransformRef<> portalExit;
    /// Where `portalExit` stood when the piece was created.
    Vec3 startPos{0.0f};

    void Awake() override;
};
