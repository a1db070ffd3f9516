#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class GameObject;

/// The trail effects of one car model: ordinary trails and fire trails behind the
/// rear wheels. The car that wears the model switches the two lists by landing
/// streak and boost.
class CarTrail : public Component {
public:
    /// Ordinary trails.
    std::vector<Ref<GameObject>> carTrail;
    /// Fire trails (a long streak or the best finish launch).
    std::vector<Ref<GameObject>> fireTrail;

    /// Both lists off.
    void TrailsOff();
    /// Every ordinary trail on (the fire trails are left as they are).
    void NormalOn();
    /// Every fire trail on (the ordinary trails are left as they are).
    void FireOn();
    /// Ordinary trails on and fire trails off.
    void NormalOnly();
    /// Ordinary trails off and fire trails on.
    void FireOnly();

    static void SetAll(const std::vector<Ref<GameObject>>& objects, bool active);
};
