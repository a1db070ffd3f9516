#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/UIDrawList.h"

class Button;
class Image;
class TextLabel;

/// The win screen: the placing with its trophy and the money so far; continue
/// leads to the leaderboard, where the reward is paid.
class UIWin : public Component {
public:
    // Set in the screen template.
    /// The stored money (the reward is not added yet).
    Ref<TextLabel> playerCoin;
    /// The placing, e.g. "9TH".
    Ref<TextLabel> playerRank;
    Ref<Image> trophy;
    /// Trophies for 1st, 2nd, 3rd and any lower placing.
    std::vector<SpriteRef> trophySpr;
    Ref<Button> cont;

    void Awake() override;
    void EnableUI();
    void Continue();
};
