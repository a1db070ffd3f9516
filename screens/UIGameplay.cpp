#include "screens/UIGameplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/host/Device.h"
#include "platform/host/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "race/LaunchBands.h"
#include "race/LevelController.h"
#include "race/LevelControllerShortcut.h"
#include "race/PlayerMovement.h"
#include "screens/PauseButton.h"
#include "screens/PlacingText.h"
#include "screens/RaceCountdown.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"

GAME_COMPONENT(UIGameplay, field("position", &UIGameplay::position), field("level", &UIGameplay::level),
               field("streak", &UIGameplay::streak), field("closeTutorial", &UIGameplay::closeTutorial),
               field("home", &UIGameplay::home), field("fill", &UIGameplay::fill),
               field("multiplier", &UIGameplay::multiplier), field("needle", &UIGameplay::needle),
               field("tutorial", &UIGameplay::tutorial), field("coinObj", &UIGameplay::coinObj),
               field("coin", &UIGameplay::coin), field("tapTitle", &UIGameplay::tapTitle),
               field("countdown", &UIGameplay::countdown));

namespace {

constexpr float kNormalStep = 0.02f;
/// The gauge stays live this long in game time (5 s of real time in the slow motion).
constexpr float kGaugeSeconds = 1.0f;
/// Where the streak message starts, rises to, and settles while it fades (canvas units
/// from its anchor, about a fifth of the way up the screen): on the road below the car, which
/// sits a little under the middle, so the message never covers the car or the road ahead.
constexpr float kStreakStartY = -70.0f;
constexpr float kStreakRiseY = 20.0f;
constexpr float kStreakFadeY = 0.0f;
constexpr float kPopupScale = 0.6f;

/// The needle's angle as the bands are tested: read back from a rotation it carries
/// float noise (a needle set to 35 degrees reads 34.99999), so it is taken to the
/// nearest thousandth of a degree, which leaves an exact stop on a band edge exact.
float ReadAngle(float zDegrees) {
    const float rounded = std::round(zDegrees * 1000.0f) / 1000.0f;
    return rounded >= 360.0f ? rounded - 360.0f : rounded;
}

}  // namespace

namespace {
/// The badge the placing sits on (the label itself when it stands alone).
GameObject& PlacingBadge(TextLabel& label) {
    Transform* parent = label.transform().parent();
    return parent && parent->gameObject().name == "PositionBadge" ? parent->gameObject() : label.gameObject();
}
}  // namespace

void UIGameplay::Awake() {
    if (Button* button = home.Get()) button->onClick.AddListener([this] { Home(); });
    if (Button* button = closeTutorial.Get()) button->onClick.AddListener([this] { CloseTutorial(); });
}

void UIGameplay::EnableUI() {
    GameManager* game = GameManager::Instance();
    if (GameObject* popup = coinObj.Get()) {
        Tween::Kill(popup->transform());
        popup->transform().SetLocalScale(Vec3(0.0f));
    }
    currCoin = 0;
    if (TextLabel* label = streak.Get()) {
        Tween::Kill(label->transform());
        Tween::Kill(*label);
        label->gameObject().SetActive(false);
    }
    if (TextLabel* label = position.Get()) {
        label->text = "9TH";
        PlacingBadge(*label).SetActive(true);
    }
    isTimer = false;
    timer = 0.0f;
    progress_ = 0.0f;
    if (Image* bar = fill.Get()) bar->SetFillAmount(0.0f);
    liftFirst_ = false;
    ShowTapTitle(false);
    if (TextLabel* label = level.Get()) label->text = game ? std::to_string(game->Level()) : "";
    if (GameObject* panel = multiplier.Get()) {
        Tween::Kill(panel->transform());
        panel->SetActive(false);
        panel->transform().SetLocalScale(Vec3(1.0f));
    }
    // A gauge that ran out hid its face; the next race needs it back.
    if (GameObject* face = GaugeFace()) face->SetActive(true);
    if (RectTransform* hand = needle.Get()) {
        Tween::Kill(*hand);
        hand->SetLocalEulerAngles({0.0f, 0.0f, -launch_bands::kSwingDegrees});
    }
    ShowRaceButtons(true);
    // The "YOU" over the player's car belongs to the race: the car stands on the grid
    // behind the menu too, and the label shows from this screen on (the finish line and
    // a wreck take it off again).
    ::LevelController* stage = game ? game->LevelController.Get() : nullptr;
    if (PlayerMovement* car = stage ? stage->playerMovement.Get() : nullptr) {
        if (Transform* label = car->followPosition.Get()) label->gameObject().SetActive(true);
    }
    const bool showTutorial = game && game->Tutorial();
    if (game) game->IsGameplay = false;
    if (GameObject* overlay = tutorial.Get()) overlay->SetActive(showTutorial);
    if (!showTutorial) StartRace();
}

void UIGameplay::Update() {
    GameManager* game = GameManager::Instance();
    if (!game || !game->IsGameplay) return;

    UpdateProgress();

    if (liftFirst_ && !Input::PointerHeld()) {
        liftFirst_ = false;
        ShowTapTitle(false);
    }
    if (isTimer) {
        timer += Time::deltaTime();
        if (timer >= kGaugeSeconds) {
            isTimer = false;
            if (GameObject* face = GaugeFace()) face->SetActive(false);
            RestoreNormalSpeed();
            Launch(launch_bands::kWeakestValue);
        }
    }
    // Checked after the timer, so a tap in the frame the gauge runs out is ignored.
    GameObject* face = GaugeFace();
    if (Input::PointerPressed() && face && face->activeInHierarchy() && isTimer) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
        StopSpeedBar();
    }
}

void UIGameplay::FinishLineCrossed() {
    EnableMultiplier();
    if (Button* button = home.Get()) button->gameObject().SetActive(false);
}

void UIGameplay::EnableMultiplier() {
    isTimer = true;
    Log::Info("finish gauge");
    // A finger held over the line does not stop the needle: the player is told to lift it.
    liftFirst_ = Input::PointerHeld();
    ShowTapTitle(liftFirst_);
    // Nothing else takes a tap while the gauge shows.
    ShowRaceButtons(false);
    if (GameObject* panel = multiplier.Get()) panel->SetActive(true);
    if (RectTransform* hand = needle.Get()) {
        // One sweep takes as long as the time scale reads now: at 0.2 that is one
        // second of real time from side to side.
        Tween::LocalRotate(*hand, {0.0f, 0.0f, launch_bands::kSwingDegrees}, Time::timeScale())
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

void UIGameplay::StopSpeedBar() {
    isTimer = false;
    int value = launch_bands::kCentreValue;
    if (RectTransform* hand = needle.Get()) {
        Tween::Kill(*hand);
        value = launch_bands::ValueAt(ReadAngle(hand->localEulerAngles().z));
    }
    Launch(value);
    GameObject* panel = multiplier.Get();
    if (!panel) {
        RestoreNormalSpeed();
        return;
    }
    Ref<UIGameplay> self(this);
    Tween::PunchScale(panel->transform(), Vec3(0.4f), 0.3f, 10, 1.0f).SetUpdate(true).OnComplete([self] {
        RestoreNormalSpeed();
        if (UIGameplay* display = self.Get()) display->DisableMultiplier();
    });
}

void UIGameplay::DisableMultiplier() {
    GameObject* panel = multiplier.Get();
    if (!panel) return;
    Ref<GameObject> target(panel);
    Tween::Scale(panel->transform(), 1.2f, 0.2f).SetUpdate(true).OnComplete([target] {
        if (GameObject* p = target.Get()) Tween::Scale(p->transform(), 0.0f, 0.4f).SetUpdate(true);
    });
}

const char* UIGameplay::StreakText(int count) {
    switch (count) {
        case 1: return "<color=#ffea00>X1</color> GOOD";
        case 2: return "<color=#ffea00>X2</color> Great";
        case 3: return "<color=#ffea00>X3</color> Excellent";
        case 4: return "<color=#ffea00>X4</color> Awesome";
        case 5: return "<color=#ffea00>X5</color> Incredible";
        default: return "<color=#ffea00>X6</color> Incredible";
    }
}

void UIGameplay::Streak(int count) {
    TextLabel* label = streak.Get();
    if (!label) return;
    label->gameObject().SetActive(true);
    RectTransform& rect = RectTransform::On(label->gameObject());
    Tween::Kill(rect);
    Tween::Kill(*label);
    Tween::Fade(*label, 1.0f, 0.0f);

    rect.SetAnchoredPosition({0.0f, kStreakStartY});
    Ref<TextLabel> target(label);
    Tween::AnchorPosY(rect, kStreakRiseY, 1.0f).SetEase(Ease::Linear).OnComplete([target] {
        TextLabel* l = target.Get();
        if (!l) return;
        Tween::AnchorPosY(RectTransform::On(l->gameObject()), kStreakFadeY, 0.5f).SetEase(Ease::Linear);
        Tween::Fade(*l, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([target] {
            if (TextLabel* faded = target.Get()) faded->gameObject().SetActive(false);
        });
    });
    label->text = StreakText(count);
}

void UIGameplay::GetCoin(int value) {
    currCoin += value;
    if (TextLabel* label = coin.Get()) label->text = "+" + std::to_string(currCoin);
    GameObject* popup = coinObj.Get();
    if (!popup) return;
    Transform& t = popup->transform();
    Tween::Kill(t);

    Ref<UIGameplay> self(this);
    Ref<GameObject> target(popup);
    auto closeLater = [self, target] {
        GameObject* p = target.Get();
        if (!p) return;
        Tween::Scale(p->transform(), 0.0f, 0.2f).SetDelay(0.5f).OnComplete([self] {
            if (UIGameplay* display = self.Get()) display->currCoin = 0;
        });
    };
    if (currCoin > value) {
        // Already showing coins: a punch for the new one.
        t.SetLocalScale(Vec3(kPopupScale));
        Tween::PunchScale(t, Vec3(0.3f), 0.2f, 10, 1.0f).OnComplete(closeLater);
    } else {
        Tween::Scale(t, kPopupScale, 0.2f).OnComplete(closeLater);
    }
}

void UIGameplay::CloseTutorial() {
    if (GameObject* overlay = tutorial.Get()) overlay->SetActive(false);
    if (GameManager* game = GameManager::Instance()) game->SetTutorial(false);
    StartRace();
}

void UIGameplay::StartRace() {
    if (RaceCountdown* count = countdown.Get()) {
        count->Begin();
    } else if (GameManager* game = GameManager::Instance()) {
        game->IsGameplay = true;
    }
}

void UIGameplay::Home() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySFX(SFX::ACCEPT);
        audio->PlayCar(false);
    }
    Vibration::Vibrate(25);
    RestoreNormalSpeed();
    if (GameObject* panel = multiplier.Get()) panel->transform().SetLocalScale(Vec3(1.0f));
    // The race stops here, not when the curtain has closed over it: no finish, no
    // wreck, no result and no sound of it may come after the player has left.
    if (GameManager* game = GameManager::Instance()) game->StopRace();
    if (UIManager* screens = UIManager::Instance()) screens->StartTransition(0.0f, false);
}

void UIGameplay::HidePlacing() {
    if (TextLabel* label = position.Get()) PlacingBadge(*label).SetActive(false);
}

void UIGameplay::UpdatePosition(int placing) {
    if (TextLabel* label = position.Get()) label->text = PlacingText(placing);
}

void UIGameplay::RestoreNormalSpeed() {
    Time::SetTimeScale(1.0f);
    Time::SetFixedDeltaTime(kNormalStep);
}

void UIGameplay::Launch(int value) {
    launches_.value = value;
    ++launches_.count;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (::LevelController* stage = game->LevelController.Get()) stage->LaunchPlayer(value);
}

void UIGameplay::ShowTapTitle(bool lift) {
    TextLabel* title = tapTitle.Get();
    if (!title) return;
    // In the title's own white: over the sand and the road it reads best.
    title->text = lift ? kLiftText : kTapText;
}

void UIGameplay::ShowRaceButtons(bool shown) {
    if (Button* button = home.Get()) button->gameObject().SetActive(shown);
    if (PauseButton* pause = gameObject().GetComponentInChildren<PauseButton>(true)) pause->gameObject().SetActive(shown);
}

float UIGameplay::RaceProgress() const {
    GameManager* game = GameManager::Instance();
    ::LevelController* stage = game ? game->LevelController.Get() : nullptr;
    Transform* player = game ? game->Player.Get() : nullptr;
    Transform* finish = stage ? stage->finishLine.Get() : nullptr;
    if (!player || !finish || finish->position().z <= 0.0f) return 0.0f;
    float z = player->position().z;
    const PlayerMovement* car = stage->playerMovement.Get();
    LevelControllerShortcut* piece = game->LevelControllerShortcut.Get();
    Transform* spawn = piece ? piece->spawnPoint.Get() : nullptr;
    Transform* pieceExit = piece ? piece->portalExit.Get() : nullptr;
    Transform* stageExit = stage->portalExit.Get();
    if (car && car->isPortal && spawn && pieceExit && stageExit) {
        // The piece has its own depths: the car's way through it maps onto the stretch
        // of stage between the portal it took and the exit portal.
        const float length = pieceExit->position().z - spawn->position().z;
        const float through = length > 0.0f ? std::clamp((z - spawn->position().z) / length, 0.0f, 1.0f) : 0.0f;
        z = car->portalEnterZ + through * (stageExit->position().z - car->portalEnterZ);
    }
    return std::clamp(z / finish->position().z, 0.0f, 1.0f);
}

void UIGameplay::UpdateProgress() {
    // Never backwards in a race: a bounce or the way through a portal cannot take the bar back.
    progress_ = std::max(progress_, RaceProgress());
    if (Image* bar = fill.Get()) bar->SetFillAmount(progress_);
}

GameObject* UIGameplay::GaugeFace() const {
    RectTransform* hand = needle.Get();
    Transform* parent = hand ? hand->parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}
