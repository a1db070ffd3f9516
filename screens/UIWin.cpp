/*
 * Fills the win screen from the race result held by the game manager and leads on to the
 * leaderboard. Awake attaches the continue button; EnableUI rewrites the labels, the trophy and
 * the wreck note from the current result; Continue asks the UI manager for the next screen. The
 * money and the placing are only read here, not changed.
 */
#include "screens/UIWin.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRefField.h"
#include "platform/ui/TextLabel.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "screens/PlacingText.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"

GAME_COMPONENT(UIWin, field("playerCoin", &UIWin::playerCoin), field("playerRank", &UIWin::playerRank),
               field("trophy", &UIWin::trophy), field("trophySpr", &UIWin::trophySpr), field("cont", &UIWin::cont),
               field("title", &UIWin::title), field("rays", &UIWin::rays), field("payNote", &UIWin::payNote));

void UIWin::Awake() {
    if (Button* button = cont.Get()) button->onClick.AddListener([this] { Continue(); });
}

void UIWin::EnableUI() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySFX(SFX::WIN);
        audio->PlayCar(false);
    }
    GameManager* game = GameManager::Instance();
    // Without the manager the sounds have still played, but the labels keep their old content.
    if (!game) return;
    if (TextLabel* label = playerRank.Get()) label->text = PlacingText(game->TempRank);
    // The money before the reward: the leaderboard shows the reward flying into it.
    const int money = game->payout.paid ? game->payout.moneyBefore : game->Money();
    if (TextLabel* label = playerCoin.Get()) label->text = std::to_string(money);
    // 1st, 2nd, 3rd, then one trophy for every lower placing.
    const int index = std::min(game->TempRank, 4) - 1;
    // Placing 9 gives min(9, 4) - 1 = 3, the fourth sprite. A placing of 0 gives -1 and is
    // rejected before the cast.
    if (Image* image = trophy.Get(); image && index >= 0 && index < static_cast<int>(trophySpr.size())) {
        image->sprite = trophySpr[static_cast<size_t>(index)];
    }
    // A wreck is no finish: no medal, and the placing it kept with what that pays.
    ::LevelController* level = game->LevelController.Get();
    const PlayerMovement* car = level ? level->playerMovement.Get() : nullptr;
    // A missing level or car counts as a normal finish.
    const bool wrecked = car && car->isDie;
    if (TextLabel* label = title.Get()) label->text = wrecked ? "WRECKED!" : "FINISH!";
    // Set for both outcomes, like the rays and the note below, so a finish after a wreck brings
    // the trophy back.
    if (Image* image = trophy.Get()) image->gameObject().SetActive(!wrecked);
    if (GameObject* behind = rays.Get()) behind->SetActive(!wrecked);
    if (TextLabel* label = payNote.Get()) {
        label->gameObject().SetActive(wrecked);
        label->text = wrecked ? "PAYS " + std::to_string(game->TempMoney) + " COINS" : std::string();
    }
}

void UIWin::Continue() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    Vibration::Vibrate(25);
    if (UIManager* screens = UIManager::Instance()) screens->UIState(UISTATE::LEADERBOARD, 0.0f);
}
