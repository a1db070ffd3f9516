/*
 * Reads the player's car in each LateUpdate and shows the multiplier of the ground under it as
 * text, colour and a punch. `shown_` holds the value on display, 0 meaning hidden, and comparing
 * against it keeps the label and tween work to changes of band. Hide resets it together with the
 * holder, and OnEnable starts from that state.
 */
#include "screens/FinishBandCallout.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"

GAME_COMPONENT(FinishBandCallout, field("holder", &FinishBandCallout::holder), field("label", &FinishBandCallout::label),
               field("shadow", &FinishBandCallout::shadow));

namespace {

/// Warmer and warmer as the bands pay more: yellow at x1.5 to hot red at x4 and beyond.
Color BandColor(float multiplier) {
    // Maps 1.5..4 to 0..1 and clamps outside it: x2.5 gives t = 0.4, so green is about 0.67 and
    // blue 0.16.
    const float t = std::clamp((multiplier - 1.5f) / 2.5f, 0.0f, 1.0f);
    return Color(1.0f, 0.92f - 0.62f * t, 0.2f - 0.1f * t, 1.0f);
}

}  // namespace

std::string FinishBandCallout::BandText(float multiplier) {
    // Rounding to whole tenths absorbs float error: 2.5 becomes 25 and reads "x2.5!", while 2.0
    // becomes 20 and drops the decimal.
    const int tenths = static_cast<int>(std::lround(multiplier * 10.0f));
    std::string number = std::to_string(tenths / 10);
    if (tenths % 10 != 0) number.append(".").append(std::to_string(tenths % 10));
    return "x" + number + "!";
}

void FinishBandCallout::OnEnable() { Hide(); }

void FinishBandCallout::Hide() {
    shown_ = 0.0f;
    if (GameObject* shown = holder.Get()) {
        Tween::Kill(shown->transform());
        shown->SetActive(false);
    }
}

void FinishBandCallout::LateUpdate() {
    GameManager* game = GameManager::Instance();
    ::LevelController* stage = game ? game->LevelController.Get() : nullptr;
    const PlayerMovement* car = stage ? stage->playerMovement.Get() : nullptr;
    const Transform* finish = stage ? stage->finishLine.Get() : nullptr;
    // Launched: past the line and out of the gauge's slow motion.
    const bool sliding = car && finish && car->isFinish && !car->isDie && Time::timeScale() == 1.0f &&
                         car->transform().position().z >= finish->position().z;
    if (!sliding) {
        // Once the car has stopped, its band stays up as the result until the screen goes.
        if (shown_ > 0.0f && car && car->isStop && !car->isDie) return;
        if (shown_ > 0.0f) Hide();
        return;
    }
    // A car that stops before any band was shown still gets one reading.
    if (car->isStop && shown_ > 0.0f) return;
    const float band = stage->GetMultiplier(car->transform().position().z);
    // Without this the punch would restart every frame.
    if (band == shown_) return;
    shown_ = band;
    const std::string text = BandText(band);
    if (TextLabel* l = label.Get()) {
        l->text = text;
        l->color = BandColor(band);
    }
    if (TextLabel* l = shadow.Get()) l->text = text;
    GameObject* shown = holder.Get();
    if (!shown) return;
    shown->SetActive(true);
    Tween::Kill(shown->transform());
    // A punch killed halfway leaves the scale off, so it is put back to 1 before the next one
    // starts from it.
    shown->transform().SetLocalScale(Vec3(1.0f));
    Tween::PunchScale(shown->transform(), Vec3(0.35f), 0.3f, 8, 0.8f);
}
