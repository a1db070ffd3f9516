#pragma once

#include "platform/scene/Component.h"

/// The leave dialog: cancel returns to the menu, confirm quits.
/// (First form: the calls the other screens make; the screen itself comes with its issue.)
class UILeave : public Component {
public:
    /// Closes the dialog and returns to the menu.
    void Cancel();
    void Confirm();
    void AnimationDone();
};
