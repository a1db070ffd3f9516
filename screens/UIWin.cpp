#include "screens/UIWin.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/host/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRefField.h"
#include "platform/ui/TextLabel.h"
#include "screens/PlacingText.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"

GAME_COMPONENT(UIWin, field("playerCoin", &UIWin::playerCoin), field("playerRank", &UIWin::playerRank),
               field("trophy", &UIWin::trophy), field("trophySpr", &UIWin::trophySpr), field("cont", &UIWin::cont));

void UIWin::Awake() {
    if (Button* button = cont.Get()) button->onClick.AddListener([this] { Continue(); });
}

void UIWin::EnableUI() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySFX(SFX::WIN);
        audio->PlayCar(false);
    }
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (TextLabel* label = playerRank.Get()) label->text = PlacingText(game->TempRank);
    // The money before the reward: the leaderboard shows the reward flying into it.
    const int money = game->payout.paid ? game->payout.moneyBefore : game->Money();
    if (TextLabel* label = playerCoin.Get()) label->text = std::to_string(money);
    // 1st, 2nd, 3rd, then one trophy for every lower placing.
    const int index = std::min(game->TempRank, 4) - 1;
    if (Image* image = trophy.Get(); image && index >= 0 && index < static_cast<int>(trophySpr.size())) {
        image->sprite = trophySpr[static_cast<size_t>(index)];
    }
}

void UIWin::Continue() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    Vibration::Vibrate(25);
    if (UIManager* screens = UIManager::Instance()) screens->UIState(UISTATE::LEADERBOARD, 0.0f);
}
