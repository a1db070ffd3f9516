/*
 * Freezes a race behind a dialog, then either lets it run on or ends it. Open checks that the race
 * may pause, loads the dialog if needed, prepares it while hidden, and stops the game time and the
 * car sounds. Resume undoes this after a countdown in real time; Home ends the race and keeps the
 * dialog up until the menu state is applied. A switch tapped here is passed on to the matching
 * switch of the settings dialog, so both dialogs share one stored setting.
 */
#include "screens/UIPause.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/scene/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "screens/RaceCountdown.h"
#include "screens/SwitchAnimation.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"
#include "screens/UISettings.h"
#include "services/AudioManager.h"

namespace {

// The dialog of this run: loaded once, then shown and hidden.
Ref<UIPause>& Loaded() {
    // When this reference gives null, Open loads the dialog anew.
    static Ref<UIPause> dialog;
    return dialog;
}

UISettings* Settings() {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->uiSettings.Get() : nullptr;
}

// Listed in the order of this dialog's switches. The settings dialog orders its own differently,
// so a meaning is passed between the two, not an index.
enum class Meaning { Sound, Music, Vibration };

// The settings switch of the same meaning as a pause switch; the settings dialog
// has sound at 0, vibration at 1 and music at 2.
Toggle* SettingsSwitch(Meaning meaning) {
    UISettings* settings = Settings();
    if (!settings) return nullptr;
    switch (meaning) {
        case Meaning::Sound: return settings->SwitchAt(0);
        case Meaning::Vibration: return settings->SwitchAt(1);
        case Meaning::Music: return settings->SwitchAt(2);
    }
    return nullptr;
}

// The settings switch is asked first, then the game manager; with neither, the setting counts as
// on.
bool StoredSetting(Meaning meaning) {
    if (Toggle* t = SettingsSwitch(meaning)) return t->isOn();
    GameManager* gm = GameManager::Instance();
    if (!gm) return true;
    switch (meaning) {
        case Meaning::Sound: return gm->Sound();
        case Meaning::Music: return gm->BGM();
        case Meaning::Vibration: return gm->Vibrate();
    }
    return true;
}

// A null at any step of the chain counts as not crossed.
bool PlayerCrossedFinish() {
    GameManager* gm = GameManager::Instance();
    LevelController* level = gm ? gm->LevelController.Get() : nullptr;
    const PlayerMovement* player = level ? level->playerMovement.Get() : nullptr;
    return player && player->isFinish;
}

}  // namespace

UIPause* UIPause::Current() { return Loaded().Get(); }

// Runs at each opening. The flag keeps the listeners single, as a second set would handle one tap
// twice; the switches are synced every time because the settings may have changed since the last
// pause.
void UIPause::Init() {
    if (!anim) anim = gameObject().GetComponent<Animator>();
    if (!initialised_) {
        if (Button* b = resume.Get()) b->onClick.AddListener([this] { Resume(); });
        if (Button* b = home.Get()) b->onClick.AddListener([this] { Home(); });
        // A slot that is absent or has no toggle is skipped, so a dialog with fewer than three
        // switches still opens.
        const auto bind = [this](size_t i, void (UIPause::*handler)(bool)) {
            if (i < toggleData.size() && toggleData[i].toggle)
                toggleData[i].toggle->onValueChanged.AddListener([this, handler](bool on) { (this->*handler)(on); });
        };
        bind(0, &UIPause::Sound);
        bind(1, &UIPause::Music);
        bind(2, &UIPause::Vibrate);
        initialised_ = true;
    }
    // Comes after the binding, because the knobs are moved by the handlers that SetIsOn triggers.
    SyncSwitches();
}

// Must run before Open activates the dialog. On a visible dialog the handlers would take these
// changes for taps and write them back to the settings.
void UIPause::SyncSwitches() {
    const Meaning meanings[] = {Meaning::Sound, Meaning::Music, Meaning::Vibration};
    for (size_t i = 0; i < toggleData.size() && i < 3; ++i) {
        // While the dialog is hidden the handlers only move the knobs.
        if (Toggle* t = toggleData[i].toggle.Get()) t->SetIsOn(StoredSetting(meanings[i]));
    }
}

// The same dialog object is reused, so whatever the last use left must go: text, a half-played
// punch with its odd scale, a pending countdown, and the flag set by Home, which would make both
// buttons dead.
void UIPause::EnableUI() {
    if (TextLabel* label = countdown.Get()) {
        label->text.clear();
        Tween::Kill(label->transform());
        label->transform().SetLocalScale(Vec3(1.0f));
    }
    if (UnPause) StopRoutine(UnPause);
    UnPause = {};
    leaving_ = false;
}

// Game time stays stopped until the countdown ends. A second tap during the count starts it again
// from "3".
void UIPause::Resume() {
    if (leaving_) return;
    Vibration::Vibrate(25);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    if (Animator* a = anim.Get()) a->Play("Close");
    if (UnPause) StopRoutine(UnPause);
    UnPause = StartRoutine(ResumeCountdown());
}

void UIPause::PunchCountdown(const char* text) {
    TextLabel* label = countdown.Get();
    if (label) {
        // An earlier punch still running would fight the new one over the scale.
        Tween::Kill(label->transform());
        Transform* t = &label->transform();
        // SetUpdate(true) keeps the tween running while the time scale is 0. The punch lasts 0.2
        // s, well within the second each number stays up.
        Tween::PunchScale(*t, Vec3(0.4f), 0.2f, 10, 1.0f).SetUpdate(true).OnComplete([t] {
            t->SetLocalScale(Vec3(1.0f));
        });
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    if (label) label->text = text;
}

// Real-time waits are needed, as a game-time wait would never end at time scale 0. The total is
// 0.5 + 3 x 1.0 = 3.5 s.
Routine UIPause::ResumeCountdown() {
    if (TextLabel* label = countdown.Get()) Tween::Kill(label->transform());
    co_await WaitRealSeconds{0.5f};
    PunchCountdown("3");
    co_await WaitRealSeconds{1.0f};
    PunchCountdown("2");
    co_await WaitRealSeconds{1.0f};
    PunchCountdown("1");
    co_await WaitRealSeconds{1.0f};
    // RaceCanPause asks for a time scale of exactly 1 and the INGAME state, so both are restored
    // here before another pause can open.
    Time::SetTimeScale(1.0f);
    if (UIManager* ui = UIManager::Instance()) ui->currState = UISTATE::INGAME;
    // The engine loop was stopped with the race; the tyres start again when they slide.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayCar(true);
    if (TextLabel* label = countdown.Get()) label->text.clear();
    // Kept last: it switches off the object this routine was started on, and Open refuses while
    // the dialog is active.
    gameObject().SetActive(false);
}

void UIPause::Home() {
    if (leaving_) return;
    leaving_ = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::DECLINE);
    Vibration::Vibrate(25);
    // A countdown left running would later set the state back to INGAME and restart the car sound
    // during the way out.
    if (UnPause) StopRoutine(UnPause);
    UnPause = {};
    if (TextLabel* label = countdown.Get()) label->text.clear();
    if (Animator* a = anim.Get()) a->Play("Close");
    // The countdown that would have restored the time scale has just been stopped, so it is done
    // here.
    Time::SetTimeScale(1.0f);
    // The race is over from here: the car must not finish (and reach the results)
    // under the closing curtain.
    if (GameManager* gm = GameManager::Instance()) gm->StopRace();
    // Open made the dialog the last sibling, in front of the curtain; taking the curtain's index
    // puts it behind.
    if (UIManager* ui = UIManager::Instance()) {
        // The curtain closes over the dialog, which goes once the menu is up.
        if (GameObject* curtain = ui->transition.Get())
            transform().SetSiblingIndex(curtain->transform().GetSiblingIndex());
        ui->StartTransition(0.0f, false);
    }
    StartRoutine(HideWhenMenuShows());
}

// Waits for the menu state to be applied, not just requested. Without a UI manager it ends at
// once, so the dialog cannot hang.
Routine UIPause::HideWhenMenuShows() {
    co_await WaitUntil{[] {
        UIManager* ui = UIManager::Instance();
        return !ui || ui->currState == UISTATE::MENU;
    }};
    gameObject().SetActive(false);
}

// Being visible is what tells a tap from the sync done before opening. The knob moves in both
// cases.
void UIPause::Sound(bool active) {
    if (gameObject().activeInHierarchy()) {
        // The settings switch applies and stores the setting through its own handler.
        if (Toggle* t = SettingsSwitch(Meaning::Sound)) {
            t->SetIsOn(active);
        } else if (AudioManager* audio = AudioManager::Instance()) {
            audio->MuteSound(!active);
        }
    }
    if (!toggleData.empty())
        switchanim::Move(toggleData[0].handle.Get(), toggleData[0].backgroundOn.Get(), active, KNOB_X, SWITCH_SECONDS, true);
}

void UIPause::Music(bool active) {
    if (gameObject().activeInHierarchy()) {
        if (Toggle* t = SettingsSwitch(Meaning::Music)) {
            t->SetIsOn(active);
        } else if (AudioManager* audio = AudioManager::Instance()) {
            audio->MuteBGM(!active);
        }
    }
    if (toggleData.size() > 1)
        switchanim::Move(toggleData[1].handle.Get(), toggleData[1].backgroundOn.Get(), active, KNOB_X, SWITCH_SECONDS, true);
}

void UIPause::Vibrate(bool active) {
    if (gameObject().activeInHierarchy()) {
        if (Toggle* t = SettingsSwitch(Meaning::Vibration)) {
            t->SetIsOn(active);
        } else {
            // Without a settings switch both halves are done here: the stored value and the
            // device's own vibration switch.
            if (GameManager* gm = GameManager::Instance()) gm->SetVibrate(active);
            Vibration::SetVibrationEnabled(active);
        }
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    }
    if (toggleData.size() > 2)
        switchanim::Move(toggleData[2].handle.Get(), toggleData[2].backgroundOn.Get(), active, KNOB_X, SWITCH_SECONDS, true);
}

bool UIPause::RaceCanPause() {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (!gm || !ui || ui->currState != UISTATE::INGAME) return false;
    // The start countdown runs in game time, so a pause holds it too.
    UIGameplay* display = ui->uiGameplay.Get();
    RaceCountdown* count = display ? display->countdown.Get() : nullptr;
    // Either condition is enough: the race is running, or its start countdown is still counting.
    if (!gm->IsGameplay && !(count && count->isCounting())) return false;
    // The finish slow motion (and everything after the line) runs on its own clock.
    return Time::timeScale() == 1.0f && !PlayerCrossedFinish();
}

// Null can mean that no race can pause, that the dialog is already up, or that loading failed; in
// none of these cases does this call touch the game time.
UIPause* UIPause::Open() {
    if (!RaceCanPause()) return nullptr;
    UIPause* dialog = Loaded().Get();
    if (dialog && dialog->gameObject().activeSelf()) return nullptr;
    UIManager* ui = UIManager::Instance();
    if (!dialog) {
        auto pauseTemplate = Resources::Load<Template>(TEMPLATE);
        Transform* parent = ui && ui->canvas ? ui->canvas.Get() : nullptr;
        GameObject* made = pauseTemplate ? pauseTemplate->Instantiate(parent, false) : nullptr;
        dialog = made ? made->GetComponent<UIPause>() : nullptr;
        // The template may load yet lack this component; the object made is then destroyed so it
        // does not stay under the canvas. Loaded is set only on success, so the next call tries
        // again.
        if (!dialog) {
            Log::Error(std::string("UIPause: ") + TEMPLATE + " could not be loaded; the race goes on unpaused");
            if (made) GameObject::Destroy(made);
            return nullptr;
        }
        Loaded() = dialog;
    }
    dialog->Init();
    dialog->EnableUI();
    dialog->transform().SetAsLastSibling();
    if (GameObject* blocker = ui ? ui->raycast.Get() : nullptr) {
        // A pending switch's blocker stays above everything.
        if (blocker->activeSelf()) blocker->transform().SetAsLastSibling();
    }
    // Time stops only once the dialog is ready; stopping it before a failed load would leave a
    // frozen race with no Resume button.
    Time::SetTimeScale(0.0f);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayCar(false);
        audio->PlayTire(false);
    }
    dialog->gameObject().SetActive(true);
    return dialog;
}

GAME_STRUCT(UIPause::ToggleData, field("name", &UIPause::ToggleData::name),
            field("handle", &UIPause::ToggleData::handle), field("backgroundOn", &UIPause::ToggleData::backgroundOn),
            field("toggle", &UIPause::ToggleData::toggle));

// UnPause and the two flags are not listed, being run-time state and not screen data.
GAME_COMPONENT(UIPause, field("anim", &UIPause::anim), field("resume", &UIPause::resume), field("home", &UIPause::home),
               field("toggleData", &UIPause::toggleData), field("countdown", &UIPause::countdown));
