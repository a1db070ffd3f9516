#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/ui/UIDrawList.h"

class Animator;
class Button;
class GameObject;
class Image;
class SkinButton;
class TextLabel;
class Toggle;
class ToggleGroup;

/// The shop: car models and paint colours, six items a tab, item 0 owned from
/// the start. A purchase is a draw: a highlight jumps among the items not yet
/// owned, slowing down, and lands on the next item of the unlock order, whatever
/// it showed before. Any owned item can be selected; the selection is stored at
/// once and re-dresses the player's car behind the menu.
class UIShop : public Component {
public:
    Ref<Button> backHome;
    Ref<Button> buyCar;
    Ref<Button> buySkin;
    Ref<Button> carBtn;
    Ref<Button> colorBtn;
    /// Sold-out marks of the colours and the cars tab.
    Ref<GameObject> soldOut;
    Ref<GameObject> soldOutCar;
    /// Shown while a colour or a car draw runs.
    Ref<GameObject> purchasing;
    Ref<GameObject> purchasingCar;
    /// Digit k is the id of the k-th item to be owned, for both tabs.
    std::string skinOrder = "024153";
    Ref<TextLabel> price;
    Ref<TextLabel> priceCar;
    Ref<TextLabel> playerCoin;
    /// Shown only on the cars tab / the colours tab.
    std::vector<Ref<GameObject>> carsObj;
    std::vector<Ref<GameObject>> colorsObj;
    /// Items for sale per tab.
    int skinTotal = 5;
    /// Lock image of the item a draw highlights.
    SpriteRef selectedLockedSkin;
    /// Frames: 0 owned, 1 in use, 2 not owned (also the lock image's own sprite).
    std::vector<SpriteRef> skinSpr;
    Ref<ToggleGroup> toggleGroup;
    std::vector<Ref<Image>> lockedSkin;
    std::vector<Ref<SkinButton>> lockedSkinButton;
    std::vector<Ref<GameObject>> skin;
    std::vector<Ref<SkinButton>> skinButton;
    std::vector<Ref<Toggle>> skinBtn;
    std::vector<Ref<Image>> skinImg;
    std::vector<Ref<Animator>> skinAnim;
    std::vector<Ref<GameObject>> usedSkinCheck;
    Ref<ToggleGroup> toggleGroupColor;
    std::vector<Ref<Image>> lockedSkinColor;
    std::vector<Ref<SkinButton>> lockedSkinButtonColor;
    std::vector<Ref<GameObject>> skinColor;
    std::vector<Ref<SkinButton>> skinButtonColor;
    std::vector<Ref<Toggle>> skinBtnColor;
    std::vector<Ref<Image>> skinImgColor;
    std::vector<Ref<Animator>> skinAnimColor;
    std::vector<Ref<GameObject>> usedSkinCheckColor;
    /// The item the previous step of a running draw highlighted; -1 as a draw starts.
    int tempRnd = -1;

    /// Gathers the items (one physics step each), sets ownership and the items in
    /// use, and binds the handlers. Run once at start-up, the shop hidden.
    Routine Init();
    /// Prices, buttons and the coin label; each time the shop is shown.
    void EnableUI();
    void UpdatePrice();

    void BuySkin();
    void BuyCar();
    void Home();
    void SelectCars();
    void SelectColor();
    void ChangeSkin(bool act, int skinID);
    void ChangeSkinColor(bool act, int skinID);

    /// Prices of the next item for a bought count n.
    static int CarPrice(int bought) { return 500 * bought + 2500; }
    static int ColorPrice(int bought) { return 250 * bought + 750; }
    /// A draw is running.
    bool isDrawing() const { return drawing_; }

private:
    struct Tab;
    Tab Cars();
    Tab Colors();

    void GatherItem(Tab& tab, size_t i);
    void GatherLock(Tab& tab, size_t i);
    void SetOwnership(Tab& tab);
    void Select(Tab& tab, bool act, int skinID);
    void Buy(Tab tab);
    Routine Draw(bool color, int steps);
    void ShowTab(bool cars);

    bool drawing_ = false;
};
