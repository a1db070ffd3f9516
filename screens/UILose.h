#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"

class Button;
class RectTransform;
class TextLabel;

/// The lose screen: a fixed consolation reward of 50 coins, paid as the screen
/// shows and shown by the same flight of coins as the leaderboard's.
class UILose : public Component {
public:
    // Set in the screen template.
    Ref<TextLabel> reward;
    /// The stored money.
    Ref<TextLabel> playerCoin;
    Ref<Button> cont;
    /// Only its sound and vibration: the race is not restarted from here.
    Ref<Button> retry;
    /// The flying coins (six).
    std::vector<TransformRef<RectTransform>> getCoin;
    /// The coin icon by the money; the coins fly to it.
    Ref<GameObject> coinObj;

    static constexpr int CONSOLATION_REWARD = 50;

    void Awake() override;
    void EnableUI();
    void Continue();
    void Retry();

private:
    void GetMoneyAnimation();

    /// The money before and after the consolation reward.
    int temp = 0;
    int tempTotalCoin = 0;
};
