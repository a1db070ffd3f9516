#pragma once

#include "platform/scene/Component.h"

class PlayerMovement;

/// The player car model's contacts: coins, boost pads, portals, red portals, and
/// rammed rivals. Added to every new model of the player car.
class PlayerCollision : public Component {
public:
    /// The model has entered a portal.
    bool isPortal = false;

    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

private:
    /// The player car this model belongs to.
    PlayerMovement* Player() const;
};
