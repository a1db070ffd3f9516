#pragma once

#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"

class GameObject;

/// A decor vehicle that drives forward over the terrain, hovering at a fixed height
/// and leaning with the ground (felt once per physics step).
class GroundHuggingVehicle : public Component {
public:
    /// The visible model; it turns and gives the driving direction.
    Ref<GameObject> carModel;
    /// Origin of the ground-normal ray.
    TransformRef<> raycastPoint;
    /// Units above the ground hit point.
    float hoverHeight = 1.0f;
    /// Units per second.
    float speed = 20.0f;
    /// Layers the height ray hits.
    int layer = ~0;

    void Update() override;

private:
    float rotationAmount = 0.0f;
    RaycastHit hit;
    RaycastHit hitPos;
    Vec3 pos{0.0f};
    Vec3 forwardDirection{0.0f, 0.0f, 1.0f};
    bool hasHeight_ = false;
    bool hasNormal_ = false;
    uint64_t feltStep_ = ~uint64_t(0);
};
