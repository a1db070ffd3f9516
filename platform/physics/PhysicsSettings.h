#pragma once

#include <vector>

#include "platform/scene/Component.h"

/// The scene's layer collision matrix, written as the pairs of layers that pass
/// through each other: `"PhysicsSettings": {"ignoreLayerPairs": [[8, 9], [8, 8]]}`.
/// It is applied to the physics world when the object wakes (the matrix starts from
/// "everything collides"); later changes go through `Physics::IgnoreLayerCollision`.
class PhysicsSettings : public Component {
public:
    /// Each entry holds two layers 0..31; other entries are skipped with a log line.
    std::vector<std::vector<int>> ignoreLayerPairs;

    void Awake() override;
};
