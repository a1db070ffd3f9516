/*
 * Applies the sound, vibration and music settings whenever one of its switches changes, be it by a
 * tap here, by the pause dialog or by the stored values at Init. All three take the same path: the
 * switch changes, its handler moves the knob through Animate, then the setting is applied. Accept
 * closes the dialog and returns to the menu.
 */
#include "screens/UISettings.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ComponentOperations.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "screens/SwitchAnimation.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"

// Gives null for an index out of range or an empty slot. The order 0 sound, 1 vibration, 2 music
// is also what the pause dialog relies on.
Toggle* UISettings::SwitchAt(size_t index) const {
    return index < toggleData.size() ? toggleData[index].toggle.Get() : nullptr;
}

// Meant to run once: there is no guard, and a second call would add every listener again.
void UISettings::Init() {
    if (!anim) anim = gameObject().GetComponent<Animator>();
    if (Button* b = accept.Get()) b->onClick.AddListener([this] { Accept(); });
    if (Toggle* t = SwitchAt(0)) t->onValueChanged.AddListener([this](bool on) { Sound(on); });
    if (Toggle* t = SwitchAt(1)) t->onValueChanged.AddListener([this](bool on) { Vibrate(on); });
    if (Toggle* t = SwitchAt(2)) t->onValueChanged.AddListener([this](bool on) { Music(on); });
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Set after the listeners are attached, so the stored values reach the handlers and the knobs
    // follow.
    if (Toggle* t = SwitchAt(0)) t->SetIsOn(gm->Sound());
    if (Toggle* t = SwitchAt(1)) t->SetIsOn(gm->Vibrate());
    if (Toggle* t = SwitchAt(2)) t->SetIsOn(gm->BGM());
}

// Click and buzz are limited to a visible dialog, which keeps Init and changes from the pause
// dialog silent.
void UISettings::Animate(size_t index, bool active) {
    if (gameObject().activeInHierarchy()) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
        Vibration::Vibrate(25);
    }
    if (index < toggleData.size()) {
        const ToggleData& data = toggleData[index];
        switchanim::Move(data.handle.Get(), data.backgroundOn.Get(), active, KNOB_X, SWITCH_SECONDS, false);
    }
}

void UISettings::Sound(bool active) {
    Animate(0, active);
    // The switch says "on" while the audio call takes "mute", hence the negation.
    if (AudioManager* audio = AudioManager::Instance()) audio->MuteSound(!active);
}

void UISettings::Vibrate(bool active) {
    // The tap's vibration comes first: switching off still buzzes once, switching on does not.
    Animate(1, active);
    if (GameManager* gm = GameManager::Instance()) gm->SetVibrate(active);
    Vibration::SetVibrationEnabled(active);
}

void UISettings::Music(bool active) {
    Animate(2, active);
    if (AudioManager* audio = AudioManager::Instance()) audio->MuteBGM(!active);
}

void UISettings::Accept() {
    Vibration::Vibrate(25);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    if (Animator* a = anim.Get()) a->Play("Close");
    // The half second leaves time for the closing animation before the menu state is applied.
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, 0.5f);
}

void UISettings::DisableUI() { gameObject().SetActive(false); }

GAME_STRUCT(UISettings::ToggleData, field("name", &UISettings::ToggleData::name),
            field("backgroundOn", &UISettings::ToggleData::backgroundOn),
            field("handle", &UISettings::ToggleData::handle), field("toggle", &UISettings::ToggleData::toggle));

GAME_COMPONENT(UISettings, field("anim", &UISettings::anim), field("accept", &UISettings::accept),
               field("toggleData", &UISettings::toggleData));

namespace {
// The initialiser runs the registration during static initialisation; the constant exists only for
// that. DisableUI is found by this string, which does not follow a rename of the method.
[[maybe_unused]] const bool settingsOperations = [] {
    ComponentOperations::Register<UISettings>("DisableUI", [](UISettings& d) { d.DisableUI(); });
    return true;
}();
}  // namespace
