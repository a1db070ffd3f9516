#pragma once

#include "platform/scene/Component.h"

/// The pause button of the in-race display: opens the pause dialog over the race.
/// It lives as long as the display is shown, so it is also where a race hears that
/// the game lost the focus or went to the background.
class PauseButton : public Component {
public:
    void Awake() override;
    /// Losing the focus or going to the background pauses a running race.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool inBackground) override;
};
