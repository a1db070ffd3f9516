#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"
#include "screens/RankData.h"

class Button;
class RectTransform;
class TextLabel;

/// The leaderboard after a race: nine placings, the player's row marked "YOU"
/// with the race reward, rival names drawn from the name list. Its button pays
/// the reward into the money with a flight of coins, then goes back to the menu
/// with a freshly loaded level.
class UILeaderboard : public Component {
public:
    // Set in the screen template.
    /// Shown for placings 1 to 3.
    Ref<Button> cont;
    /// Shown for placings 4 and lower.
    Ref<Button> retry;
    /// The stored money, counting up while the coins land.
    Ref<TextLabel> playerCoin;
    /// One row per placing, 1st first.
    std::vector<RankData> rankData;
    /// The flying coins (six).
    std::vector<TransformRef<RectTransform>> getCoin;
    /// Parent of the flying coins; moved onto the player's reward.
    TransformRef<RectTransform> coinParent;
    /// The coin icon by the money; the coins fly to it.
    Ref<GameObject> coinObj;

    void Awake() override;
    void EnableUI();
    void Continue();
    void Retry();

    /// A rival's name for the next row: a random entry of `pool` not in `used`
    /// (which it joins). Once every distinct name is used, "RIVAL" and the row's
    /// placing instead, so a short list cannot stall the table.
    static std::string DrawRivalName(const std::vector<std::string>& pool, std::vector<std::string>& used,
                                     int placing);
    /// The reward a rival gets on row `row` (0 is 1st): 150, 112, 75, then 0.
    static int RivalReward(int row);

private:
    void Pay();
    void GetMoneyAnimation();

    /// Coins added per landing coin.
    int temp = 0;
    /// The money after the whole reward.
    int tempTotalCoin = 0;
};
