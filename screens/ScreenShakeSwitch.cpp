/*
 * Ties a toggle to the game manager's shake setting in both directions: enabling copies the stored
 * value to the toggle and the knob, and a change of the toggle writes the new value back and
 * slides the knob.
 */
#include "screens/ScreenShakeSwitch.h"

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "screens/SwitchAnimation.h"
#include "screens/UISettings.h"
#include "services/AudioManager.h"

void ScreenShakeSwitch::Awake() {
    if (Toggle* t = toggle.Get()) t->onValueChanged.AddListener([this](bool on) { Changed(on); });
}

void ScreenShakeSwitch::OnEnable() {
    const GameManager* gm = GameManager::Instance();
    Toggle* t = toggle.Get();
    if (!gm || !t) return;
    // Set without notifying, or each opening of the dialog would run Changed, with its sound and
    // its vibration.
    t->SetIsOnWithoutNotify(gm->ScreenShake());
    // Zero seconds puts the knob in its place at once; only a change made by the player glides.
    switchanim::Move(handle.Get(), backgroundOn.Get(), gm->ScreenShake(), UISettings::KNOB_X, 0.0f, true);
}

void ScreenShakeSwitch::Changed(bool on) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    Vibration::Vibrate(25);
    if (GameManager* gm = GameManager::Instance()) gm->SetScreenShake(on);
    switchanim::Move(handle.Get(), backgroundOn.Get(), on, UISettings::KNOB_X, UISettings::SWITCH_SECONDS, false);
}

GAME_COMPONENT(ScreenShakeSwitch, field("toggle", &ScreenShakeSwitch::toggle), field("handle", &ScreenShakeSwitch::handle),
               field("backgroundOn", &ScreenShakeSwitch::backgroundOn));
