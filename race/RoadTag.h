#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class GameObject;

/// On a track piece placed turned about the vertical axis, the speed zones swap
/// roles and the streak objects flip: what sped the car up now slows it, and the
/// other way round.
class RoadTag : public Component {
public:
    /// Trigger objects tagged "Increase" or "Decrease".
    std::vector<Ref<GameObject>> inclineObj;
    /// Streak objects; each one is shown or hidden the other way on a turned piece.
    std::vector<Ref<GameObject>> streakObj;

    void Awake() override;
};
