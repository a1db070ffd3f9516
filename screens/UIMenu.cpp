/*
 * Fills the main menu from the game manager's level and money and turns the three buttons into
 * screen switches. EnableUI does the refresh in one pass, and a list entry or widget that is
 * absent is skipped on its own, so the rest of the screen still fills. Button taps go through
 * Press, which asks the UI manager for the new state; the menu does not hide itself.
 */
#include "screens/UIMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRefField.h"
#include "platform/ui/TextLabel.h"
#include "screens/UIManager.h"
#include "screens/UIShop.h"
#include "services/AudioManager.h"

namespace {

// A short screen data list is a content fault: say so once per refresh instead of reading past it.
template <class T>
const T* At(const std::vector<T>& list, int index, const char* what) {
    // The sign is tested before the cast, since -1 as a size_t would become a huge index. The
    // pointer returned goes into the list itself, so it holds only until the list is resized.
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[static_cast<size_t>(index)];
    Log::Warning(std::string("UIMenu: ") + what + " has no entry " + std::to_string(index));
    return nullptr;
}

void Press(UISTATE state) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    Vibration::Vibrate(25);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(state, 0.0f);
}

}  // namespace

// Listeners are added, not replaced: running this twice would make one tap press twice.
void UIMenu::Awake() {
    if (Button* b = settings.Get()) b->onClick.AddListener([this] { Setting(); });
    if (Button* b = play.Get()) b->onClick.AddListener([this] { Play(); });
    if (Button* b = shop.Get()) b->onClick.AddListener([this] { Shop(); });
}

void UIMenu::EnableUI() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int levelNow = gm->Level();
    if (TextLabel* label = money.Get()) label->text = std::to_string(gm->Money());
    if (TextLabel* label = level.Get()) label->text = "Lvl " + std::to_string(levelNow);
    if (GameObject* badge = shopBadge.Get()) badge->SetActive(NextItemAffordable());

    // Level 40 is the last with a next picture: its group index is 39 / 10 = 3, so it needs
    // entries 3 and 4 of enviSpr.
    if (levelNow > 40) {
        // Past the last group with a next picture: the panel goes and the pips stay as they were.
        if (Image* picture = currEnvi.Get()) {
            if (Transform* panel = picture->transform().parent()) panel->gameObject().SetActive(false);
        }
        return;
    }

    // Looked up once before the loops, so a short list warns once and not once per pip.
    const SpriteRef* after = At(progressSpr, 0, "progressSpr");
    const SpriteRef* reached = At(progressSpr, 1, "progressSpr");
    const Color* afterColor = At(progressColor, 0, "progressColor");
    const Color* beforeColor = At(progressColor, 1, "progressColor");
    const Color* currentColor = At(progressColor, 2, "progressColor");
    // Every pip is reset first. Going from level 10 to 11 drops the current pip from index 9 to 0,
    // and the other nine would otherwise stay lit.
    for (const Ref<Image>& pip : progressImg) {
        if (Image* image = pip.Get()) {
            if (after) image->sprite = *after;
            if (afterColor) image->color = *afterColor;
        }
    }
    // Levels count from 1; a record that says less shows the first band, never wraps.
    const int band = std::max(levelNow, 1) - 1;
    // Level 23 gives band 22 and p = 2: pips 0 and 1 are passed, pip 2 is current. Level 20 gives
    // p = 9, a full row.
    const int p = band % 10;
    for (int i = 0; i <= p; ++i) {
        const Ref<Image>* pip = At(progressImg, i, "progressImg");
        if (Image* image = pip ? pip->Get() : nullptr) {
            if (reached) image->sprite = *reached;
            if (beforeColor) image->color = *beforeColor;
        }
    }
    // Runs after the loop, which gave this pip the reached sprite and the "before" colour; only
    // the colour is replaced.
    if (const Ref<Image>* pip = At(progressImg, p, "progressImg")) {
        if (Image* image = pip->Get(); image && currentColor) image->color = *currentColor;
    }

    // Level 23 gives g = 2, so the pictures are entries 2 and 3.
    const int g = band / 10;
    if (const SpriteRef* picture = At(enviSpr, g, "enviSpr"); picture && currEnvi) currEnvi->sprite = *picture;
    if (const SpriteRef* picture = At(enviSpr, g + 1, "enviSpr"); picture && nextEnvi) nextEnvi->sprite = *picture;
}

// The number owned doubles as the index of the next item's price. The count is tested first, so no
// price is asked for once five are owned: with 5 cars and 2 paints only ColorPrice(2) decides.
bool UIMenu::NextItemAffordable() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    const int money = gm->Money();
    const int cars = gm->TotalSkin(), paints = gm->TotalSkinColor();
    return (cars < 5 && money >= UIShop::CarPrice(cars)) || (paints < 5 && money >= UIShop::ColorPrice(paints));
}

void UIMenu::Play() { Press(UISTATE::INGAME); }
void UIMenu::Setting() { Press(UISTATE::SETTINGS); }
void UIMenu::Shop() { Press(UISTATE::SHOP); }

GAME_COMPONENT(UIMenu, field("money", &UIMenu::money), field("level", &UIMenu::level),
               field("settings", &UIMenu::settings), field("play", &UIMenu::play), field("shop", &UIMenu::shop),
               field("shopBadge", &UIMenu::shopBadge),
               field("progressImg", &UIMenu::progressImg), field("progressSpr", &UIMenu::progressSpr),
               field("progressColor", &UIMenu::progressColor), field("currEnvi", &UIMenu::currEnvi),
               field("nextEnvi", &UIMenu::nextEnvi), field("enviSpr", &UIMenu::enviSpr));
