#pragma once

#include "platform/scene/Component.h"

class Transform;

/// The camera behind the entry portal's surface: it shows the shortcut piece as
/// the race camera would see it from the other side of the portal.
class PortalCamera : public Component {
public:
    void Update() override;

    /// Places `view` so that looking through the portal at `from` shows what lies
    /// beyond `to`, as seen by `raceCamera`.
    static void Place(Transform& view, const Transform& raceCamera, const Transform& from, const Transform& to);
};
