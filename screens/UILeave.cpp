/*
 * Runs the leave dialog, whose animator is switched on only while something has to play. OnEnable
 * switches it on, the animation itself switches it off through AnimationDone, and Cancel needs it
 * on again for the closing animation. The Back key reaches the same Cancel through UIManager.
 */
#include "screens/UILeave.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ComponentOperations.h"
#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/scene/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"

void UILeave::Awake() {
    anim = gameObject().GetComponent<Animator>();
    if (Button* b = cancel.Get()) b->onClick.AddListener([this] { Cancel(); });
    if (Button* b = confirm.Get()) b->onClick.AddListener([this] { Confirm(); });
}

void UILeave::OnEnable() {
    if (Animator* a = anim.Get()) a->SetEnabled(true);
}

void UILeave::AnimationDone() {
    if (Animator* a = anim.Get()) a->SetEnabled(false);
}

void UILeave::Cancel() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::DECLINE);
    Vibration::Vibrate(25);
    if (Animator* a = anim.Get()) {
        // AnimationDone may have left the animator off, so it is enabled before "Close" is played.
        a->SetEnabled(true);
        a->Play("Close");
    }
    // The delay leaves time for the closing animation, since entering the menu state hides this
    // dialog.
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, 0.33f);
}

void UILeave::Confirm() {
    // Every change is flushed when it is made; one more flush costs nothing and
    // covers anything written without one (the purchase flags).
    if (!PlayerPrefs::Save()) Log::Warning("UILeave: the stored settings could not be flushed before quitting");
    Log::Info("leaving the game");
    // Reached even when the flush fails: that is only logged and does not keep the player in the
    // game.
    Device::Quit();
}

GAME_COMPONENT(UILeave, field("anim", &UILeave::anim), field("cancel", &UILeave::cancel),
               field("confirm", &UILeave::confirm));

namespace {
// Registers the operation by name during static initialisation; the bool exists only to run the
// lambda.
[[maybe_unused]] const bool leaveOperations = [] {
    ComponentOperations::Register<UILeave>("AnimationDone", [](UILeave& d) { d.AnimationDone(); });
    return true;
}();
}  // namespace
