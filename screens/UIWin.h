#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/UIDrawList.h"

class Button;
class GameObject;
class Image;
class TextLabel;

/// The win screen: the placing with its trophy and the money so far; continue
/// leads to the leaderboard, where the reward is paid. After a wreck it is titled
/// "WRECKED!", shows no trophy, and says what the placing the car had pays.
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
    /// The screen's title ("FINISH!", or "WRECKED!" after a wreck), the rays behind
    /// the trophy, and the line that says what a wreck's placing pays.
    Ref<TextLabel> title;
    Ref<GameObject> rays;
    Ref<TextLabel> payNote;

    void Awake() override;
    void EnableUI();
    void Continue();
};
