#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Animator;
class Button;

/// The leave dialog over the main menu (the Back key there): cancel returns to
/// the menu, confirm ends the game.
class UILeave : public Component {
public:
    /// Taken from the dialog's own object when it is created.
    Ref<Animator> anim;
    Ref<Button> cancel;
    Ref<Button> confirm;

    /// Takes the animator and binds the buttons.
    void Awake() override;
    /// Each showing switches the animator on (it plays its opening state).
    void OnEnable() override;

    /// Switches the animator off (called by its animation).
    void AnimationDone();
    /// "Close" plays and the menu comes back 0.33 s later.
    void Cancel();
    /// Ends the game at once: the store is flushed and the window closes.
    void Confirm();
};
