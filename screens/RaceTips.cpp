/*
 * Watches the race and shows each tip once, in a banner that holds one tip at a time. Offer
 * records the tip in PlayerPrefs and starts `shownFor_`, which is negative while no banner is up;
 * while it counts, Update only ages the banner and looks for nothing new. ReadStage keeps a sorted
 * list of where the red objects stand, which Update searches for the next one ahead.
 */
#include "screens/RaceTips.h"

#include <algorithm>
#include <functional>

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/RaceContent.h"
#include "screens/UIGameplay.h"

GAME_COMPONENT(RaceTips, field("banner", &RaceTips::banner), field("text", &RaceTips::text));

const char* RaceTips::KeyOf(Tip tip) {
    switch (tip) {
        case Tip::Portal: return "TipPortal";
        case Tip::Red: return "TipRed";
        case Tip::Gauge: return "TipGauge";
    }
    return "";
}

const char* RaceTips::TextOf(Tip tip) {
    switch (tip) {
        case Tip::Portal: return "blue gate = shortcut";
        case Tip::Red: return "avoid red; let go before landing on red";
        case Tip::Gauge: return "tap to launch!";
    }
    return "";
}

bool RaceTips::Seen(Tip tip) { return PlayerPrefs::GetInt(KeyOf(tip), 0) != 0; }

void RaceTips::OnEnable() {
    shownFor_ = -1.0f;
    // Makes the next ReadStage walk the stage again, even if it is the same one.
    stageRead_ = nullptr;
    if (GameObject* b = banner.Get()) b->SetActive(false);
}

bool RaceTips::Offer(Tip tip) {
    if (Seen(tip) || shownFor_ >= 0.0f) return false;
    // Saved as the tip appears, so one cut short does not come back.
    PlayerPrefs::SetInt(KeyOf(tip), 1);
    PlayerPrefs::Save();
    if (TextLabel* label = text.Get()) label->text = TextOf(tip);
    if (GameObject* b = banner.Get()) {
        b->SetActive(true);
        b->transform().SetLocalScale(Vec3(0.6f));
        Tween::Kill(b->transform());
        Tween::Scale(b->transform(), 1.0f, 0.25f).SetEase(Ease::OutBack).SetUpdate(true);
    }
    shownFor_ = 0.0f;
    shown_ = tip;
    return true;
}

void RaceTips::ReadStage() {
    GameManager* game = GameManager::Instance();
    ::LevelController* stage = game ? game->LevelController.Get() : nullptr;
    // The stage is walked once, so the list keeps the positions found then and does not follow
    // objects that move or appear later.
    if (stage == stageRead_) return;
    stageRead_ = stage;
    redAt_.clear();
    if (!stage) return;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const Transform&)> walk = [&](const Transform& t) {
        const GameObject& o = t.gameObject();
        if (o.CompareTag(RaceTags::PortalRed) || o.CompareTag(RaceTags::Decrease)) redAt_.push_back(t.position().z);
        for (const Transform* child : t.children()) walk(*child);
    };
    walk(stage->transform());
    std::sort(redAt_.begin(), redAt_.end());
}

void RaceTips::Update() {
    if (shownFor_ >= 0.0f) {
        // Unscaled time, so slow motion does not stretch the banner's stay.
        shownFor_ += Time::unscaledDeltaTime();
        // The gauge's tip goes with the gauge: the launch needs the screen.
        const UIGameplay* display = gameObject().GetComponentInParent<UIGameplay>();
        // With no display found, the gauge counts as gone too.
        const bool gaugeGone = shown_ == Tip::Gauge && !(display && display->isTimerRunning());
        if (shownFor_ >= SHOW_SECONDS || gaugeGone) {
            shownFor_ = -1.0f;
            if (GameObject* b = banner.Get()) b->SetActive(false);
        }
        return;
    }
    GameManager* game = GameManager::Instance();
    ::LevelController* stage = game ? game->LevelController.Get() : nullptr;
    const PlayerMovement* car = stage ? stage->playerMovement.Get() : nullptr;
    if (!car || car->isDie) return;
    // Past the finish only the gauge's tip can come up.
    if (car->isFinish) {
        const UIGameplay* display = gameObject().GetComponentInParent<UIGameplay>();
        if (display && display->isTimerRunning()) Offer(Tip::Gauge);
        return;
    }
    // In the shortcut piece (off to the side) the stage ahead is not where the car is.
    if (!game->IsGameplay || car->isPortal || car->maxX != 0.0f) return;
    ReadStage();
    const float z = car->transform().position().z;
    // Strict at both ends: an object level with the car, or exactly AHEAD away, does not count.
    const auto ahead = [z](float at) { return at > z && at - z < AHEAD; };
    // Offer returns false for a tip already seen, so a known portal does not keep the red tip from
    // its turn.
    if (const Transform* portal = stage->portalEnter.Get(); portal && ahead(portal->position().z) && Offer(Tip::Portal))
        return;
    // Finds the first position beyond the car: with 40, 90 and 120 listed and the car at 90, it
    // gives 120.
    const auto next = std::upper_bound(redAt_.begin(), redAt_.end(), z);
    if (next != redAt_.end() && ahead(*next)) Offer(Tip::Red);
}
