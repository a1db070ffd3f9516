/*
 * Runs the car and the colour tab of the shop through one set of steps, each working on a Tab that
 * points at that tab's own fields. Init must finish first: it fills the per-item lists that
 * selection and draws index by item id, then attaches the handlers. Buy checks the money and what
 * is left, then starts Draw, which plays the highlight, has the game manager charge the price and
 * passes the won item to Select. Both tabs share drawing_ and tempRnd, and drawing_ keeps Buy from
 * starting a second draw.
 */
#include "screens/UIShop.h"

#include <string>

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/scene/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRefField.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "race/LevelController.h"
#include "screens/ShortfallNotice.h"
#include "screens/SkinButton.h"
#include "screens/SkinPreview.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"

/// The fields of one tab, so that the cars and the colours share every step.
struct UIShop::Tab {
    bool color = false;
    std::vector<Ref<GameObject>>* items;
    std::vector<Ref<SkinButton>>* buttons;
    std::vector<Ref<Toggle>>* toggles;
    std::vector<Ref<Image>>* frames;
    std::vector<Ref<Image>>* lockImages;
    std::vector<Ref<SkinButton>>* lockButtons;
    std::vector<Ref<Animator>>* anims;
    std::vector<Ref<GameObject>>* usedMarks;
    Ref<ToggleGroup>* group;
    Ref<Button>* buy;
    Ref<TextLabel>* priceLabel;
    Ref<GameObject>* soldOutMark;
    Ref<GameObject>* purchasingMark;

    // Counts purchases only, without the free item: a count of 2 means three owned items.
    int Bought(const GameManager& gm) const { return color ? gm.TotalSkinColor() : gm.TotalSkin(); }
    int Used(const GameManager& gm) const { return color ? gm.SkinUsedColor() : gm.SkinUsed(); }
    void SetUsed(GameManager& gm, int id) const { color ? gm.SetSkinUsedColor(id) : gm.SetSkinUsed(id); }
    int Price(int bought) const { return color ? ColorPrice(bought) : CarPrice(bought); }
};

namespace {

// Gives nullptr for an index outside the list as well as for an empty reference, so callers test
// one result. The sign is tested before the cast, since -1 would turn into a huge unsigned number.
template <class T>
T* Slot(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get() : nullptr;
}

void Sfx(SFX sfx) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

void SetInteractable(const Ref<Button>& button, bool on) {
    if (Button* b = button.Get()) b->interactable = on;
}

void SetText(const Ref<TextLabel>& label, int value) {
    if (TextLabel* l = label.Get()) l->text = std::to_string(value);
}

}  // namespace

// The values follow the order of Tab's fields. soldOutCar and purchasingCar share a type, so
// swapping them would still compile and show the wrong mark.
UIShop::Tab UIShop::Cars() {
    return {false,          &skin,          &skinButton,    &skinBtn,     &skinImg,    &lockedSkin, &lockedSkinButton,
            &skinAnim,      &usedSkinCheck, &toggleGroup,   &buyCar,      &priceCar,   &soldOutCar, &purchasingCar};
}

UIShop::Tab UIShop::Colors() {
    return {true,           &skinColor,          &skinButtonColor,   &skinBtnColor, &skinImgColor,
            &lockedSkinColor, &lockedSkinButtonColor, &skinAnimColor, &usedSkinCheckColor, &toggleGroupColor,
            &buySkin,       &price,              &soldOut,           &purchasing};
}

// ---- set-up ---------------------------------------------------------------

void UIShop::GatherItem(Tab& tab, size_t i) {
    GameObject* item = (*tab.items)[i].Get();
    if (!item) {
        Log::Warning("UIShop: item " + std::to_string(i) + " of a tab is missing");
        return;
    }
    (*tab.frames)[i] = item->GetComponent<Image>();
    (*tab.toggles)[i] = item->GetComponent<Toggle>();
    SkinButton* button = item->GetComponent<SkinButton>();
    (*tab.buttons)[i] = button;
    if (button) {
        // The id is the item's position in the list. The stored choice and the digits of skinOrder
        // use the same numbers, so reordering the list would change which item they mean.
        button->skinID = static_cast<int>(i);
        button->isColor = tab.color;
    }
}

// Reads the button that GatherItem stored for the same i, so it must run after it. It appends even
// a null image or button, which keeps entry i of the lock lists on item i.
void UIShop::GatherLock(Tab& tab, size_t i) {
    GameObject* item = (*tab.items)[i].Get();
    Image* lockImage = nullptr;
    if (item && item->transform().childCount() > 1) lockImage = item->transform().GetChild(1)->gameObject().GetComponent<Image>();
    tab.lockImages->push_back(lockImage);
    SkinButton* button = (*tab.buttons)[i].Get();
    tab.lockButtons->push_back(button);
    if (button && button->selectedSkinToggle) button->selectedSkinToggle->group = *tab.group;
}

// Walks the unlock order, not the item list. With order 024153 and 2 bought, positions 0 to 2 are
// owned, so items 0, 2 and 4 become selectable and 1, 5 and 3 stay locked. Without a game manager
// the count is 0 and only the first item of the order is owned.
void UIShop::SetOwnership(Tab& tab) {
    GameManager* gm = GameManager::Instance();
    const int bought = gm ? tab.Bought(*gm) : 0;
    for (size_t k = 0; k < tab.items->size() && k < skinOrder.size(); ++k) {
        const int id = skinOrder[k] - '0';
        Image* frame = Slot(*tab.frames, id);
        Toggle* toggle = Slot(*tab.toggles, id);
        SkinButton* button = Slot(*tab.buttons, id);
        const bool owned = static_cast<int>(k) <= bought;
        const SpriteRef* sprite = owned ? (skinSpr.size() > 0 ? &skinSpr[0] : nullptr) : (skinSpr.size() > 2 ? &skinSpr[2] : nullptr);
        if (frame && sprite) frame->sprite = *sprite;
        if (toggle) toggle->interactable = owned;
        // A locked item keeps its lock mark as the screen data shows it.
        if (owned && button) Show(button->locked, false);
    }
}

Routine UIShop::Init() {
    // Replaces any value loaded for the field: five items for sale plus the free one make six.
    skinTotal = 5;
    Tab tabs[] = {Cars(), Colors()};
    for (Tab& tab : tabs) {
        const size_t n = tab.items->size();
        // These three lists are written by index and need their full size now; the two lock lists
        // are appended to and must start empty.
        tab.buttons->assign(n, nullptr);
        tab.toggles->assign(n, nullptr);
        tab.frames->assign(n, nullptr);
        tab.lockImages->clear();
        tab.lockButtons->clear();
    }
    for (Tab& tab : tabs) {
        for (size_t i = 0; i < tab.items->size(); ++i) {
            GatherItem(tab, i);
            co_await NextPhysicsStep{};
            GatherLock(tab, i);
        }
    }
    for (Tab& tab : tabs) SetOwnership(tab);
    for (size_t i = 0; i < skinBtn.size(); ++i) {
        if (Toggle* t = skinBtn[i].Get()) t->onValueChanged.AddListener([this, i](bool on) { ChangeSkin(on, static_cast<int>(i)); });
    }
    for (size_t i = 0; i < skinBtnColor.size(); ++i) {
        if (Toggle* t = skinBtnColor[i].Get())
            t->onValueChanged.AddListener([this, i](bool on) { ChangeSkinColor(on, static_cast<int>(i)); });
    }
    GameManager* gm = GameManager::Instance();
    for (Tab& tab : tabs) {
        const int used = gm ? tab.Used(*gm) : 0;
        // The handlers are already attached, so a toggle that changes here sends the stored choice
        // through Select, which dresses the car as well.
        if (Toggle* t = Slot(*tab.toggles, used)) t->SetIsOn(true);
    }
    for (Tab& tab : tabs) {
        const int used = gm ? tab.Used(*gm) : 0;
        // Sets the mark directly too, so it shows even where the toggle was already on and its
        // handler did not run.
        if (GameObject* mark = Slot(*tab.usedMarks, used)) mark->SetActive(true);
    }
    if (Button* b = buySkin.Get()) b->onClick.AddListener([this] { BuySkin(); });
    if (Button* b = buyCar.Get()) b->onClick.AddListener([this] { BuyCar(); });
    if (Button* b = backHome.Get()) b->onClick.AddListener([this] { Home(); });
    if (Button* b = carBtn.Get()) b->onClick.AddListener([this] { SelectCars(); });
    if (Button* b = colorBtn.Get()) b->onClick.AddListener([this] { SelectColor(); });
}

// ---- refresh, tabs, home ----------------------------------------------------

void UIShop::EnableUI() {
    UpdatePrice();
    if (GameManager* gm = GameManager::Instance()) SetText(playerCoin, gm->Money());
}

// Applies the same limits to both tabs. With 2 cars bought the next costs 500 * 2 + 2500 = 3500,
// so 3499 coins leave the button off; at 5 bought it is off whatever the money, and the sold-out
// mark shows.
void UIShop::UpdatePrice() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int nc = gm->TotalSkinColor(), ns = gm->TotalSkin(), money = gm->Money();
    SetText(price, ColorPrice(nc));
    SetText(priceCar, CarPrice(ns));
    SetInteractable(buySkin, money >= ColorPrice(nc) && nc < 5);
    SetInteractable(buyCar, money >= CarPrice(ns) && ns < 5);
    Show(soldOut, nc > 4);
    Show(soldOutCar, ns > 4);
    for (ShortfallNotice* notice : gameObject().GetComponentsInChildren<ShortfallNotice>(true)) notice->Refresh();
}

void UIShop::ShowTab(bool cars) {
    Vibration::Vibrate(25);
    Sfx(SFX::ACCEPT);
    SetInteractable(carBtn, !cars);
    SetInteractable(colorBtn, cars);
    for (const Ref<GameObject>& o : carsObj) Show(o, cars);
    for (const Ref<GameObject>& o : colorsObj) Show(o, !cars);
}

void UIShop::SelectCars() { ShowTab(true); }
void UIShop::SelectColor() { ShowTab(false); }

void UIShop::Home() {
    Vibration::Vibrate(25);
    Sfx(SFX::ACCEPT);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, 0.35f);
}

// ---- selection --------------------------------------------------------------

void UIShop::Select(Tab& tab, bool act, int skinID) {
    GameManager* gm = GameManager::Instance();
    const SpriteRef owned = skinSpr.size() > 0 ? skinSpr[0] : SpriteRef{};
    const SpriteRef inUse = skinSpr.size() > 1 ? skinSpr[1] : SpriteRef{};
    // The toggle that loses the selection only drops its frame and mark; the stored choice changes
    // in the call for the toggle switched on.
    if (!act) {
        if (Image* frame = Slot(*tab.frames, skinID)) frame->sprite = owned;
        if (GameObject* mark = Slot(*tab.usedMarks, skinID)) mark->SetActive(false);
        return;
    }
    // Init selects the stored items while the shop is hidden, which must make no sound or
    // vibration.
    if (gameObject().activeInHierarchy()) {
        Sfx(SFX::ACCEPT);
        Vibration::Vibrate(25);
    }
    if (!gm) return;
    const int previous = tab.Used(*gm);
    // The old item is cleared before the new one is marked. When both are the same item, as after
    // a draw, the later lines win and it ends up shown as in use.
    if (Image* frame = Slot(*tab.frames, previous)) frame->sprite = owned;
    if (GameObject* mark = Slot(*tab.usedMarks, previous)) mark->SetActive(false);
    tab.SetUsed(*gm, skinID);
    if (GameObject* mark = Slot(*tab.usedMarks, skinID)) mark->SetActive(true);
    if (Image* frame = Slot(*tab.frames, skinID)) frame->sprite = inUse;
    if (LevelController* level = gm->LevelController.Get()) {
        tab.color ? level->ChangeColor(skinID) : level->ChangeCar(skinID);
    }
    if (SkinPreview* preview = (tab.color ? gm->skinPreviewColor : gm->skinPreview).Get()) {
        tab.color ? preview->SetSkinColor(skinID) : preview->SetSkin(skinID);
    }
}

void UIShop::ChangeSkin(bool act, int skinID) {
    Tab tab = Cars();
    Select(tab, act, skinID);
}

void UIShop::ChangeSkinColor(bool act, int skinID) {
    Tab tab = Colors();
    Select(tab, act, skinID);
}

// ---- purchase -----------------------------------------------------------------

void UIShop::BuyCar() { Buy(Cars()); }
void UIShop::BuySkin() { Buy(Colors()); }

// Refuses or starts a draw but charges nothing itself; the charge comes near the end of Draw. A
// second tap during a draw returns at once, in either tab.
void UIShop::Buy(Tab tab) {
    GameManager* gm = GameManager::Instance();
    if (!gm || drawing_) return;
    const int bought = tab.Bought(*gm);
    const int cost = tab.Price(bought);
    if (gm->Money() < cost) return;
    // A draw lands on a locked item: with none left (or the unlock order used up) there is nothing to win.
    bool anyLocked = false;
    for (const Ref<SkinButton>& b : *tab.lockButtons) anyLocked = anyLocked || (b && b->IsLocked());
    // The next item is at bought + 1 because position 0 is the free one: with 4 bought that is
    // index 5, the last of six digits.
    if (bought >= skinTotal || static_cast<size_t>(bought + 1) >= skinOrder.size() || !anyLocked) {
        Log::Warning("UIShop: nothing left to win in this tab");
        return;
    }
    SetText(*tab.priceLabel, cost);
    // Only the label goes down here; the stored money is unchanged until Draw calls BuyItem.
    SetText(playerCoin, gm->Money() - cost);
    if (UIManager* ui = UIManager::Instance()) ui->RaycastTarget(true);
    Sfx(SFX::BUY);
    Vibration::Vibrate(25);
    const int r = Random::Range(13, 20);
    // With 4 of 5 bought a single locked item is left, so one step is enough: the highlight has
    // nowhere to jump.
    const int steps = bought < skinTotal - 1 ? r : 1;
    // Set before the routine starts, so no other purchase can get past the test at the top of Buy.
    drawing_ = true;
    StartRoutine(Draw(tab.color, steps));
}

// Takes the tab as a flag and builds its own Tab, which then lives across the routine's waits. It
// relies on Buy having found a game manager.
Routine UIShop::Draw(bool color, int steps) {
    Tab tab = color ? Colors() : Cars();
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    const SpriteRef owned = skinSpr.size() > 0 ? skinSpr[0] : SpriteRef{};
    const SpriteRef lockedSprite = skinSpr.size() > 2 ? skinSpr[2] : SpriteRef{};

    for (size_t i = 0; i < tab.toggles->size(); ++i) {
        Toggle* t = (*tab.toggles)[i].Get();
        Image* frame = (*tab.frames)[i].Get();
        if (t && t->interactable && frame) frame->sprite = owned;
    }
    SetInteractable(*tab.buy, false);
    int h = 0;
    // Matches no item, so the first step plays its sound.
    tempRnd = -1;
    Show(*tab.purchasingMark, true);
    if (ui) ui->RaycastTarget(true);

    const int itemCount = static_cast<int>(tab.lockButtons->size());
    while (steps > 0) {
        for (const Ref<Animator>& a : *tab.anims) {
            if (Animator* animator = a.Get()) animator->SetEnabled(false);
        }
        int r = 0;
        // Draws again until a locked item comes up. This ends because Buy found at least one and
        // no other purchase can run meanwhile.
        do {
            r = Random::Range(0, itemCount);
        } while (!(Slot(*tab.lockButtons, r) && Slot(*tab.lockButtons, r)->IsLocked()));
        // The last step ignores the random pick: with order 024153 and 1 bought it lands on the
        // digit at position 2, item 4.
        if (steps == 1) r = skinOrder[static_cast<size_t>(tab.Bought(*gm) + 1)] - '0';
        if (r != tempRnd) Sfx(SFX::RANDOM);
        // Restores the last highlight before setting the new one, so an item picked twice in a row
        // stays highlighted.
        if (Image* lock = Slot(*tab.lockImages, h)) lock->sprite = lockedSprite;
        h = r;
        tempRnd = r;
        if (Image* lock = Slot(*tab.lockImages, r)) lock->sprite = selectedLockedSkin;
        --steps;
        if (steps == 0) {
            co_await WaitSeconds{1.0f};
        } else {
            // The count is already reduced, so the waits grow: from 13 steps they run 1/12, 1/11
            // and so on to 1/2 and 1 second, and the landing then holds for one more second.
            co_await WaitSeconds{1.0f / static_cast<float>(steps)};
        }
    }

    // The item won.
    const int w = h;
    GameObject* item = Slot(*tab.items, w);
    if (item) {
        if (Animator* own = item->GetComponent<Animator>()) own->SetEnabled(false);
        // A copy for the callback, which runs when the punch ends and may outlive the routine's
        // own locals.
        std::vector<Ref<Animator>> anims = *tab.anims;
        Tween::PunchScale(item->transform(), Vec3(0.2f), 0.2f, 10, 1.0f).OnComplete([anims] {
            for (const Ref<Animator>& a : anims) {
                if (Animator* animator = a.Get()) animator->SetEnabled(true);
            }
        });
    }
    if (Image* lock = Slot(*tab.lockImages, w)) lock->sprite = lockedSprite;
    if (Toggle* t = Slot(*tab.toggles, w)) t->interactable = true;
    SkinButton* won = Slot(*tab.buttons, w);
    if (won) Show(won->locked, false);
    if (ui) ui->RaycastTarget(false);
    // The price, the count and the item's flag are one purchase, written in one flush
    // by the game manager: a game killed at any moment has either paid and got the
    // item or neither. The selection of the item won is written after it.
    if (!gm->BuyItem(tab.color, won ? won->skinID : w, tab.Price(tab.Bought(*gm)))) {
        Log::Warning("UIShop: the purchase of item " + std::to_string(won ? won->skinID : w) + " could not be paid");
    }
    // The old item has to be cleared here: after SetUsed, Select reads the won item as the
    // previous one and could no longer find the old one.
    const int previous = tab.Used(*gm);
    if (Image* frame = Slot(*tab.frames, previous)) frame->sprite = owned;
    if (GameObject* mark = Slot(*tab.usedMarks, previous)) mark->SetActive(false);
    tab.SetUsed(*gm, won ? won->skinID : w);
    Select(tab, true, tab.Used(*gm));
    // The group follows the win, so that the item used before can be picked again.
    if (Toggle* t = Slot(*tab.toggles, w)) t->SetIsOnWithoutNotify(true);
    SetInteractable(*tab.buy, true);
    Sfx(SFX::GETSKIN);
    if (LevelController* level = gm->LevelController.Get()) {
        tab.color ? level->ChangeColor(tab.Used(*gm)) : level->ChangeCar(tab.Used(*gm));
    }
    // Comes after the purchase and overrules the button state set above, using the current money
    // and count.
    UpdatePrice();
    if (tab.Bought(*gm) >= skinTotal) {
        Show(*tab.soldOutMark, true);
        SetInteractable(*tab.buy, false);
    }
    Vibration::Vibrate(100);
    Show(*tab.purchasingMark, false);
    if (ui) ui->RaycastTarget(false);
    // Cleared last, so Buy refuses a new draw until the marks and labels are settled.
    drawing_ = false;
}

GAME_COMPONENT(UIShop, field("backHome", &UIShop::backHome), field("buyCar", &UIShop::buyCar),
               field("buySkin", &UIShop::buySkin), field("carBtn", &UIShop::carBtn), field("colorBtn", &UIShop::colorBtn),
               field("soldOut", &UIShop::soldOut), field("soldOutCar", &UIShop::soldOutCar),
               field("purchasing", &UIShop::purchasing), field("purchasingCar", &UIShop::purchasingCar),
               field("skinOrder", &UIShop::skinOrder), field("price", &UIShop::price),
               field("priceCar", &UIShop::priceCar), field("playerCoin", &UIShop::playerCoin),
               field("carsObj", &UIShop::carsObj), field("colorsObj", &UIShop::colorsObj),
               field("skinTotal", &UIShop::skinTotal), field("selectedLockedSkin", &UIShop::selectedLockedSkin),
               field("skinSpr", &UIShop::skinSpr), field("toggleGroup", &UIShop::toggleGroup),
               field("skin", &UIShop::skin), field("skinAnim", &UIShop::skinAnim),
               field("usedSkinCheck", &UIShop::usedSkinCheck), field("toggleGroupColor", &UIShop::toggleGroupColor),
               field("skinColor", &UIShop::skinColor), field("skinAnimColor", &UIShop::skinAnimColor),
               field("usedSkinCheckColor", &UIShop::usedSkinCheckColor));
