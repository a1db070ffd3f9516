#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"

class Image;
class RectTransform;
class Toggle;

/// The settings dialog's "Screen shake" switch: on, the race camera shakes, kicks
/// and shows speed lines; off, it only follows (for players who get motion sick).
/// It stores the setting in the player record and shows the stored state each time
/// the dialog opens.
class ScreenShakeSwitch : public Component {
public:
    Ref<Toggle> toggle;
    TransformRef<RectTransform> handle;
    Ref<Image> backgroundOn;

    void Awake() override;
    void OnEnable() override;

    /// What a tap on the switch does.
    void Changed(bool on);
};
