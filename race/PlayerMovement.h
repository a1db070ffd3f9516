#pragma once

#include "platform/scene/Component.h"

/// Drives the player's car. (First form: the finish launch the race display calls;
/// the race brings the car itself.)
class PlayerMovement : public Component {
public:
    /// The finish launch: 1 is the strongest, 4 the weakest.
    void BoostPlayer(int multi);
};
