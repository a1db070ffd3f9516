#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/UIDrawList.h"

class Button;
class Image;
class TextLabel;

/// The main menu: coins, level, the ten pips of the current group of ten levels,
/// the pictures of the current and the next environment, and the Play, Settings
/// and Shop buttons. It keeps nothing between refreshes: `EnableUI` reads it all
/// from the game manager each time the menu is shown.
class UIMenu : public Component {
public:
    Ref<TextLabel> money;
    Ref<TextLabel> level;
    Ref<Button> settings;
    Ref<Button> play;
    Ref<Button> shop;
    /// The mark on the Shop button: shown when the next car or the next paint is affordable.
    Ref<GameObject> shopBadge;
    /// The level pips, left to right; ten are used.
    std::vector<Ref<Image>> progressImg;
    /// 0: a pip after the current level, 1: a pip up to and including it.
    std::vector<SpriteRef> progressSpr;
    /// 0: after the current level, 1: before it, 2: the current level.
    std::vector<Color> progressColor;
    /// Picture of the current environment; its parent is the environment panel.
    Ref<Image> currEnvi;
    Ref<Image> nextEnvi;
    /// One picture per group of ten levels.
    std::vector<SpriteRef> enviSpr;

    /// Binds the three buttons.
    void Awake() override;

    /// Refreshes labels, pips and pictures from the game manager's level and money.
    void EnableUI();
    /// Whether the player's coins buy the next car or the next paint (of a tab not sold out).
    static bool NextItemAffordable();
    void Play();
    void Setting();
    void Shop();
};
