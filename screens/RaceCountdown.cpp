#include "screens/RaceCountdown.h"

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"

GAME_COMPONENT(RaceCountdown, field("holder", &RaceCountdown::holder), field("label", &RaceCountdown::label),
               field("shadow", &RaceCountdown::shadow));

namespace {

bool CurtainRuns() {
    UIManager* ui = UIManager::Instance();
    GameObject* curtain = ui ? ui->transition.Get() : nullptr;
    return curtain && curtain->activeInHierarchy();
}

}  // namespace

void RaceCountdown::Begin() {
    if (running_) StopRoutine(running_);
    if (GameManager* game = GameManager::Instance()) game->IsGameplay = false;
    counting_ = true;
    Hide();
    pending_ = !gameObject().activeInHierarchy();
    if (!pending_) Run();
}

void RaceCountdown::Run() { running_ = StartRoutine(Count(Ref<RaceCountdown>(this))); }

void RaceCountdown::OnEnable() {
    if (!pending_) return;
    pending_ = false;
    Run();
}

void RaceCountdown::OnDisable() {
    // Routines stop with the object; a count cut short is not taken up again (the
    // next race begins its own), and the cars stay held until then.
    if (pending_) return;
    counting_ = false;
    running_ = {};
}

void RaceCountdown::Show(const char* text, SFX sfx) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
    for (TextLabel* l : {label.Get(), shadow.Get()}) {
        if (!l) continue;
        Tween::Kill(*l);
        l->color.a = 1.0f;
        l->text = text;
    }
    GameObject* shown = holder.Get();
    if (!shown) return;
    shown->SetActive(true);
    Tween::Kill(shown->transform());
    // Each number lands big and settles, in game time like the count itself.
    shown->transform().SetLocalScale(Vec3(1.6f));
    Tween::Scale(shown->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
}

void RaceCountdown::Hide() {
    if (GameObject* shown = holder.Get()) {
        Tween::Kill(shown->transform());
        shown->SetActive(false);
    }
}

Routine RaceCountdown::Count(Ref<RaceCountdown> self) {
    co_await WaitUntil{[] { return !CurtainRuns(); }};
    static constexpr const char* kNumbers[] = {"3", "2", "1"};
    for (const char* number : kNumbers) {
        self->Show(number, SFX::ACCEPT);
        co_await WaitSeconds{STEP_SECONDS};
    }
    self->counting_ = false;
    // Left for the menu during the count: the curtain is closing over a race that never starts.
    UIManager* ui = UIManager::Instance();
    if (CurtainRuns() || (ui && ui->currState != UISTATE::INGAME)) {
        self->Hide();
        co_return;
    }
    self->Show("GO!", SFX::BOOST);
    if (GameManager* game = GameManager::Instance()) game->IsGameplay = true;
    Ref<RaceCountdown> fading = self;
    for (TextLabel* l : {self->label.Get(), self->shadow.Get()}) {
        if (!l) continue;
        Tween::Fade(*l, 0.0f, 0.3f).SetDelay(GO_SECONDS).OnComplete([fading] {
            if (fading && !fading->counting_) fading->Hide();
        });
    }
}
