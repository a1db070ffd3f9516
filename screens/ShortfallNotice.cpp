/*
 * Compares the price of the next item with the player's coins every frame and keeps a tap-catching
 * layer active while coins are missing. A tap on that layer reaches Nudge, which works out the
 * shortfall afresh, shakes the object, fills in the message and starts messageFor_. Update runs
 * that clock in unscaled time and hides the bubble when it ends; a negative value means no message
 * is up.
 */
#include "screens/ShortfallNotice.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "screens/UIShop.h"
#include "services/AudioManager.h"

GAME_COMPONENT(ShortfallNotice, field("cars", &ShortfallNotice::cars), field("catcher", &ShortfallNotice::catcher),
               field("bubble", &ShortfallNotice::bubble), field("message", &ShortfallNotice::message));

namespace {
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeWidth = 26.0f;  // canvas units
}  // namespace

std::string ShortfallNotice::MessageFor(int shortfall) { return "Need " + std::to_string(shortfall) + " more coins"; }

void ShortfallNotice::Awake() {
    if (GameObject* layer = catcher.Get()) {
        if (Button* button = layer->GetComponent<Button>()) button->onClick.AddListener([this] { Nudge(); });
    }
}

void ShortfallNotice::OnEnable() {
    Refresh();
    messageFor_ = -1.0f;
    if (GameObject* b = bubble.Get()) b->SetActive(false);
}

int ShortfallNotice::Shortfall() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return 0;
    const int bought = cars ? gm->TotalSkin() : gm->TotalSkinColor();
    // With five bought there is no next price to ask for, so the notice stays away.
    if (bought >= 5) return 0;
    const int price = cars ? UIShop::CarPrice(bought) : UIShop::ColorPrice(bought);
    // A price of 1000 against 350 coins gives 650; with more coins than the price the difference
    // is negative and becomes 0.
    return std::max(0, price - gm->Money());
}

void ShortfallNotice::Refresh() {
    if (GameObject* layer = catcher.Get()) {
        const bool shown = Shortfall() > 0;
        if (layer->activeSelf() != shown) layer->SetActive(shown);
    }
}

void ShortfallNotice::Update() {
    Refresh();
    if (messageFor_ >= 0.0f) {
        messageFor_ += Time::unscaledDeltaTime();
        if (messageFor_ >= MESSAGE_SECONDS) {
            messageFor_ = -1.0f;
            if (GameObject* b = bubble.Get()) b->SetActive(false);
        }
    }
}

void ShortfallNotice::Nudge() {
    // Asked again rather than remembered, since the coins may have changed since the last Refresh.
    const int missing = Shortfall();
    if (missing <= 0) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::DECLINE);
    Vibration::Vibrate(25);
    RectTransform& rect = RectTransform::On(gameObject());
    // The resting x is read once, on the first tap. Read again during a shake, it would take a
    // swung position for the base and the button would wander off.
    if (!baseKnown_) {
        baseX_ = rect.anchoredPosition().x;
        baseKnown_ = true;
    }
    // A shake stopped halfway leaves the button off its place, so x returns to the base before the
    // new one starts.
    Tween::Kill(*this);
    rect.SetAnchoredPosition({baseX_, rect.anchoredPosition().y});
    Ref<ShortfallNotice> self(this);
    // A few swings side to side, dying away, back exactly where it was.
    float progress = 0.0f;
    Tween::To(
        *this, [progress] { return progress; },
        [self](float t) {
            if (!self) return;
            RectTransform& r = RectTransform::On(self->gameObject());
            // Six half turns make three full swings, and both the sine and the fading factor end
            // at 0. At t = 1/12 the sine is 1, so the button stands 26 * 11/12, about 23.8 units,
            // to the side.
            const float swing = std::sin(t * 6.0f * 3.14159265f) * (1.0f - t) * kShakeWidth;
            r.SetAnchoredPosition({self->baseX_ + swing, r.anchoredPosition().y});
        },
        1.0f, kShakeSeconds)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    if (TextLabel* line = message.Get()) line->text = MessageFor(missing);
    if (GameObject* b = bubble.Get()) {
        b->SetActive(true);
        Tween::Kill(b->transform());
        b->transform().SetLocalScale(Vec3(0.7f));
        Tween::Scale(b->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack).SetUpdate(true);
    }
    // Each tap restarts the clock, so the line stays its full time after the last one.
    messageFor_ = 0.0f;
}
