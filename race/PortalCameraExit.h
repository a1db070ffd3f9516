#pragma once

#include "platform/scene/Component.h"

/// The camera behind the exit portal's surface: it shows the stage beyond the
/// stage's exit marker.
class PortalCameraExit : public Component {
public:
    void Update() override;
};
