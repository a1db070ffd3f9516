#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"
#include "screens/RankData.h"

class Button;
class RectTransform;
class TextLabel;

/// The leaderboard after a race: nine placings, the player's row marked "YOU"
/// with the race reward, rival names drawn from the name list, and under the table
/// how the reward came about (coins picked up, plus the placing bonus, times the
/// multiplier, equals the reward), counting up as the board shows. The reward was
/// paid when the race ended; the button shows it flying into the money, then goes
/// back to the menu with a freshly loaded level.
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
    /// How the reward came about.
    Ref<TextLabel> explain;

    /// How long the explanation counts up, in seconds of real time.
    static constexpr float kExplainSeconds = 1.5f;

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
    /// The explanation of a reward with its parts counted up to `t` (0..1):
    /// the coins first, then the bonus, the multiplier, and the reward last.
    static std::string ExplainText(int coins, int bonus, float multiplier, int reward, float t);

    /// The colour the player's row bar takes, so the player finds it at a glance.
    static constexpr unsigned PLAYER_ROW_COLOUR = 0x5ee06aU;

private:
    /// Every row as the template drew it, then the player's row marked.
    void MarkPlayerRow(int playerRow);
    void Collect();
    void GetMoneyAnimation();
    void ShowExplanation(float t);

    /// The money before and after the reward, as the counter shows them.
    int moneyFrom_ = 0;
    int tempTotalCoin = 0;
    /// How far the explanation has counted, 0..1.
    float explained_ = 0.0f;
    /// The template's colours of each row's bar, name and reward.
    struct RowLook {
        Color bar{1.0f}, name{1.0f}, reward{1.0f};
    };
    std::vector<RowLook> rowLooks_;
};
