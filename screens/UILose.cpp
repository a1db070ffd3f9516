/*
 * Pays the consolation reward when the screen opens and leaves only its display to the button.
 * EnableUI must run before Continue: it sets TempMoney and stores the two ends of the money
 * counter, which GetMoneyAnimation hands to the coin flight. Continue then leaves through
 * UIManager's transition.
 */
#include "screens/UILose.h"

#include <string>

#include "core/Chronos.h"
#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "screens/CoinFlight.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"

GAME_COMPONENT(UILose, field("reward", &UILose::reward), field("playerCoin", &UILose::playerCoin),
               field("cont", &UILose::cont), field("retry", &UILose::retry), field("getCoin", &UILose::getCoin),
               field("coinObj", &UILose::coinObj));

void UILose::Awake() {
    if (Button* button = cont.Get()) button->onClick.AddListener([this] { Continue(); });
    if (Button* button = retry.Get()) button->onClick.AddListener([this] { Retry(); });
}

void UILose::EnableUI() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::LOSE);
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->TempMoney = CONSOLATION_REWARD;
    // Paid at once, in one write; the coin flight only shows it.
    game->PayReward(game->TempMoney, false);
    // Read after PayReward, so that payout describes this payment and not an earlier one. The
    // label starts from the money before it, leaving the flight something to count up.
    temp = game->payout.moneyBefore;
    tempTotalCoin = game->payout.moneyAfter;
    if (TextLabel* label = reward.Get()) label->text = "<sprite=0> " + std::to_string(game->TempMoney);
    if (TextLabel* label = playerCoin.Get()) label->text = std::to_string(temp);
}

void UILose::Continue() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    Vibration::Vibrate(25);
    GameManager* game = GameManager::Instance();
    // Without a game manager the tap gives only sound and vibration, and the screen stays.
    if (!game) return;
    if (TextLabel* label = reward.Get()) label->text = "<sprite=3> " + std::to_string(game->TempMoney);
    GetMoneyAnimation();
    // The coins get one second of real time before the transition begins. The callback finds the
    // manager when it fires and holds no pointer to this screen.
    Chronos::WaitOnRealtimeSecond(
        [] {
            if (UIManager* manager = UIManager::Instance()) manager->StartTransition(0.0f, false);
        },
        1.0f);
}

void UILose::Retry() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    Vibration::Vibrate(25);
}

void UILose::GetMoneyAnimation() { CoinFlight::Start(getCoin, coinObj.Get(), temp, tempTotalCoin, playerCoin); }
