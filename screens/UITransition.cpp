#include "screens/UITransition.h"

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIManager.h"

GAME_COMPONENT(UITransition, field("top", &UITransition::top), field("bot", &UITransition::bot));

namespace {

constexpr float kCloseSeconds = 0.4f;
constexpr float kOpenSeconds = 0.3f;
constexpr float kHoldSeconds = 0.1f;

void SetY(RectTransform& panel, float y) {
    Vec2 at = panel.anchoredPosition();
    at.y = y;
    panel.SetAnchoredPosition(at);
}

}  // namespace

void UITransition::Begin(float delay, bool retry) {
    if (running_.IsRunning()) return;
    running_ = StartRoutine(StartTransitionSteps(delay, retry));
}

Routine UITransition::StartTransitionSteps(float delay, bool retry) {
    // Waits count real time; the panel tweens run in game time (scale 1 here).
    co_await WaitRealSeconds{delay};
    if (top) {
        Tween::Kill(*top);
        Tween::AnchorPosY(*top, kClosedY, kCloseSeconds).SetEase(Ease::Linear);
    }
    if (bot) {
        Tween::Kill(*bot);
        Tween::AnchorPosY(*bot, -kClosedY, kCloseSeconds).SetEase(Ease::Linear);
    }
    co_await WaitRealSeconds{kCloseSeconds};
    // The level load stops every tween of the game; the routine can wake a frame
    // before the closing tweens have taken their last step, so the panels are set
    // shut here rather than left a sliver open over the old stage.
    if (top) SetY(*top, kClosedY);
    if (bot) SetY(*bot, -kClosedY);

    if (GameManager* game = GameManager::Instance()) co_await game->LoadLevel();
    if (UIManager* ui = UIManager::Instance()) ui->UIState(retry ? UISTATE::INGAME : UISTATE::MENU, 0.0f);
    co_await WaitRealSeconds{kHoldSeconds};

    if (top) Tween::AnchorPosY(*top, kOpenY, kOpenSeconds).SetEase(Ease::Linear);
    if (bot) {
        // A race shown behind the curtain starts with its countdown once the curtain is gone.
        Tween::AnchorPosY(*bot, -kOpenY, kOpenSeconds).SetEase(Ease::Linear).OnComplete([self = Ref<UITransition>(this)] {
            if (self) self->gameObject().SetActive(false);
        });
    } else {
        gameObject().SetActive(false);
    }
    // Counted as running until the curtain is open (hiding the object ends it too).
    co_await WaitRealSeconds{kOpenSeconds};
}
