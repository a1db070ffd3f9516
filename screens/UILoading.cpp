/*
 * Drives the start-up screen through two separate paths: AddLoadingBar moves the bar, while
 * TextRoutine refreshes the text on its own timer from Awake on.
 */
#include "screens/UILoading.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

GAME_COMPONENT(UILoading, field("loading", &UILoading::loading), field("loadingBar", &UILoading::loadingBar),
               field("isPercent", &UILoading::isPercent));

namespace {
constexpr float kBarSeconds = 0.3f;
constexpr float kDotSeconds = 0.75f;
constexpr float kPercentSeconds = 0.1f;
}  // namespace

void UILoading::Awake() {
    anim_ = GetComponent<Animator>();
    StartRoutine(TextRoutine());
    if (loadingBar) loadingBar->SetValue(0.0f);
}

void UILoading::SetText(const std::string& text) {
    if (loading) loading->text = text;
}

void UILoading::AddLoadingBar(float value) {
    currValue_ += value;
    // The bar runs one step ahead of the total (full at 0.9); the slider clamps.
    if (loadingBar) Tween::SliderValue(*loadingBar, currValue_ + value, kBarSeconds);
}

Routine UILoading::TextRoutine() {
    // Game time; the routine ends when the screen is hidden.
    if (isPercent) {
        co_await WaitSeconds{kPercentSeconds};
        while (gameObject().activeInHierarchy()) {
            // Reads the slider rather than currValue_, so the number follows the moving bar; the
            // cast drops fractions, and 0.456 reads 45%.
            const float value = loadingBar ? loadingBar->value() : 0.0f;
            SetText("LOADING..." + std::to_string(static_cast<int>(value * 100.0f)) + "%");
            co_await WaitSeconds{kPercentSeconds};
        }
        co_return;
    }
    // The screen's state is checked once per round of four texts, which is every 3 seconds.
    while (gameObject().activeInHierarchy()) {
        for (const char* text : {"Loading", "Loading.", "Loading..", "Loading..."}) {
            SetText(text);
            co_await WaitSeconds{kDotSeconds};
        }
    }
}

void UILoading::FadeAnimation() { StartRoutine(FadeRoutine()); }

Routine UILoading::FadeRoutine() {
    if (anim_) anim_->Play("Close");
    co_await WaitSeconds{kFadeSeconds};
    // Comes last because hiding the screen also ends its routines. Without an animator the wait
    // still runs before the screen goes.
    gameObject().SetActive(false);
}
