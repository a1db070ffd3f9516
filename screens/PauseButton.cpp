/*
 * Sends a tap, a lost focus and a move to the background to UIPause::Open.
 */
#include "screens/PauseButton.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/UIPause.h"
#include "services/AudioManager.h"

void PauseButton::Awake() {
    if (Button* button = gameObject().GetComponent<Button>()) {
        button->onClick.AddListener([] {
            // Checked before the sound and vibration, so a refused tap gives no feedback.
            if (!UIPause::RaceCanPause()) return;
            if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
            Vibration::Vibrate(25);
            UIPause::Open();
        });
    }
}

void PauseButton::OnApplicationFocus(bool hasFocus) {
    // Regaining the focus does nothing here, so the race is not resumed by it.
    if (!hasFocus) UIPause::Open();
}

void PauseButton::OnApplicationPause(bool inBackground) {
    if (inBackground) UIPause::Open();
}

GAME_COMPONENT(PauseButton);
