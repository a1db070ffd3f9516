/*
 * Fills the race result table and plays out a reward that has already been paid. Awake stores the
 * template's colours, so it must run before EnableUI, which takes the placing, the payout and the
 * reward from GameManager, writes the rows and starts the tween that counts up the explanation.
 * Either button ends in Collect, which completes the count, starts the coin flight and asks
 * UIManager for the transition. The tween and ShowExplanation share explained_, while moneyFrom_
 * and tempTotalCoin carry the counter's two ends from EnableUI to the flight.
 */
#include "screens/UILeaderboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "core/Chronos.h"
#include "core/GameManager.h"
#include "platform/scene/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "screens/CoinFlight.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"
#include "services/NameManager.h"

GAME_COMPONENT(UILeaderboard, field("cont", &UILeaderboard::cont), field("retry", &UILeaderboard::retry),
               field("playerCoin", &UILeaderboard::playerCoin), field("rankData", &UILeaderboard::rankData),
               field("getCoin", &UILeaderboard::getCoin), field("coinParent", &UILeaderboard::coinParent),
               field("coinObj", &UILeaderboard::coinObj), field("explain", &UILeaderboard::explain));

namespace {
const std::string kRewardPrefix = "<sprite=10> +";

/// The bar a row's labels sit on: the name label's parent image.
Image* RowBar(const RankData& row) {
    // Null when the row has no name label or the label has no parent; callers then leave the bar's
    // colour alone.
    TextLabel* label = row.name.Get();
    Transform* parent = label ? label->transform().parent() : nullptr;
    return parent ? parent->gameObject().GetComponent<Image>() : nullptr;
}
}  // namespace

void UILeaderboard::Awake() {
    for (const RankData& row : rankData) {
        RowLook look;
        if (Image* bar = RowBar(row)) look.bar = bar->color;
        if (TextLabel* label = row.name.Get()) look.name = label->color;
        if (TextLabel* label = row.reward.Get()) look.reward = label->color;
        // Pushed even for a row whose bar or labels are missing, so that rowLooks_[i] keeps
        // matching rankData[i].
        rowLooks_.push_back(look);
    }
    if (Button* button = cont.Get()) button->onClick.AddListener([this] { Continue(); });
    if (Button* button = retry.Get()) button->onClick.AddListener([this] { Retry(); });
}

// The cast drops the fraction: row 1 gives (100 - 25) * 1.5 = 112.5, so 112. Without the row test,
// row 3 would get 37 and rows from 5 on a negative amount.
int UILeaderboard::RivalReward(int row) { return row < 3 ? static_cast<int>((100.0f - 25.0f * row) * 1.5f) : 0; }

std::string UILeaderboard::DrawRivalName(const std::vector<std::string>& pool, std::vector<std::string>& used,
                                         int placing) {
    const std::set<std::string> distinct(pool.begin(), pool.end());
    const bool anyLeft = std::any_of(distinct.begin(), distinct.end(), [&used](const std::string& n) {
        return std::find(used.begin(), used.end(), n) == used.end();
    });
    // The redraw loop below ends only if some name is still free, so this check must come first.
    // It also catches an empty pool, which has no entry to index. With a pool of A, A and B, a
    // third rival on placing 4 becomes RIVAL4.
    if (!anyLeft) return "RIVAL" + std::to_string(placing);
    const int count = static_cast<int>(pool.size());
    std::string picked = pool[static_cast<size_t>(Random::Range(0, count))];
    while (std::find(used.begin(), used.end(), picked) != used.end()) {
        picked = pool[static_cast<size_t>(Random::Range(0, count))];
    }
    used.push_back(picked);
    return picked;
}

void UILeaderboard::EnableUI() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    const int rank = game->TempRank;
    // The two tests complement each other, so one button shows and the other hides: rank 3 gives
    // cont, rank 4 gives retry.
    if (Button* button = cont.Get()) button->gameObject().SetActive(rank < 4);
    if (Button* button = retry.Get()) button->gameObject().SetActive(rank > 3);
    // The reward is paid already; the counter starts from the money before it.
    const GameManager::RacePayout& paid = game->payout;
    // Without a payout both ends take the current money, so the counter has nothing to add.
    moneyFrom_ = paid.paid ? paid.moneyBefore : game->Money();
    tempTotalCoin = paid.paid ? paid.moneyAfter : game->Money();
    if (TextLabel* label = playerCoin.Get()) label->text = std::to_string(moneyFrom_);
    explained_ = 0.0f;
    ShowExplanation(0.0f);
    // Ends a count still running from an earlier showing, which would otherwise write to the label
    // along with the new one.
    Tween::Kill(*this);
    Tween::To(
        *this, [this] { return explained_; }, [this](float t) { ShowExplanation(t); }, 1.0f, kExplainSeconds)
        .SetEase(Ease::Linear)
        .SetUpdate(true);

    NameManager* names = NameManager::Instance();
    // Without a name manager the pool is empty, and DrawRivalName falls back to numbered rivals
    // for the whole table.
    static const std::vector<std::string> kNoNames;
    const std::vector<std::string>& pool = names ? names->name : kNoNames;
    // TempRank counts from 1, rows from 0. A rank outside the table marks no row, and the loop
    // below then gives every row to a rival.
    MarkPlayerRow(rank - 1);
    // Starts empty at each showing: drawn names do not repeat within one table but may return in
    // the next.
    std::vector<std::string> used;
    for (size_t i = 0; i < rankData.size(); ++i) {
        const RankData& row = rankData[i];
        const int placing = static_cast<int>(i) + 1;
        if (placing == rank) {
            if (TextLabel* label = row.name.Get()) label->text = "YOU";
            if (TextLabel* label = row.reward.Get()) {
                label->text = kRewardPrefix + std::to_string(game->TempMoney);
                // The coins take off from the player's own reward.
                if (RectTransform* parent = coinParent.Get()) {
                    parent->SetAnchoredPosition(label->rectTransform().RectInCanvas().center());
                }
            }
            continue;
        }
        const std::string rival = DrawRivalName(pool, used, placing);
        if (TextLabel* label = row.name.Get()) label->text = rival;
        if (TextLabel* label = row.reward.Get()) label->text = kRewardPrefix + std::to_string(RivalReward(static_cast<int>(i)));
    }
}

void UILeaderboard::MarkPlayerRow(int playerRow) {
    const Color highlight = Color(((PLAYER_ROW_COLOUR >> 16) & 255) / 255.0f, ((PLAYER_ROW_COLOUR >> 8) & 255) / 255.0f,
                                  (PLAYER_ROW_COLOUR & 255) / 255.0f, 1.0f);
    const Color ink(0.114f, 0.169f, 0.353f, 1.0f);
    // Every row is painted, not just the player's, so the row marked after the last race gets its
    // own colours back. The second bound keeps to the rows whose colours Awake stored.
    for (size_t i = 0; i < rankData.size() && i < rowLooks_.size(); ++i) {
        const bool mine = static_cast<int>(i) == playerRow;
        const RowLook& look = rowLooks_[i];
        if (Image* bar = RowBar(rankData[i])) bar->color = mine ? highlight : look.bar;
        if (TextLabel* label = rankData[i].name.Get()) label->color = mine ? ink : look.name;
        if (TextLabel* label = rankData[i].reward.Get()) label->color = mine ? ink : look.reward;
    }
}

void UILeaderboard::Continue() { Collect(); }

void UILeaderboard::Retry() { Collect(); }

std::string UILeaderboard::ExplainText(int coins, int bonus, float multiplier, int reward, float t) {
    // Each part takes its share of the time: coins, bonus, multiplier, then the reward.
    const auto part = [t](float start, float end) { return std::clamp((t - start) / (end - start), 0.0f, 1.0f); };
    // Rounds down, so a part reaches its full value only when its share is 1. The product is taken
    // in double because a float holds whole numbers exactly only up to 16777216.
    const auto count = [](int value, float f) {
        return std::to_string(static_cast<long long>(std::floor(static_cast<double>(value) * f)));
    };
    char times[16];
    // %g leaves out trailing zeros: 2 reads "x2" and 2.5 reads "x2.5".
    std::snprintf(times, sizeof times, "%g", static_cast<double>(multiplier));
    // With 30 coins, t = 0.15 is half of the first share and shows 15. At t = 0.55 the coins and
    // the bonus stand at their full values and the multiplier is visible, but the reward is not
    // yet.
    std::string text = "<sprite=10> " + count(coins, part(0.0f, 0.3f));
    if (t >= 0.3f) text += " + " + count(bonus, part(0.3f, 0.5f)) + " BONUS";
    if (t >= 0.5f) text += std::string("  <color=#ffe14d>x") + times + "</color>";
    if (t >= 0.6f) text += " = " + count(reward, part(0.6f, 1.0f));
    return text;
}

void UILeaderboard::ShowExplanation(float t) {
    // Stored before the early return, because the tween reads its progress back from explained_
    // even when there is no label to write.
    explained_ = t;
    TextLabel* label = explain.Get();
    GameManager* game = GameManager::Instance();
    if (!label || !game) return;
    const GameManager::RacePayout& p = game->payout;
    label->text = ExplainText(p.coins, p.bonus, p.multiplier, game->TempMoney, t);
}

void UILeaderboard::Collect() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    Vibration::Vibrate(25);
    GameManager* game = GameManager::Instance();
    UIManager* screens = UIManager::Instance();
    if (!game || !screens) return;
    // A tap before the sum has finished counting shows it whole.
    Tween::Kill(*this);
    // Must follow the kill, or the tween's next step would put a partial sum back.
    ShowExplanation(1.0f);
    // With no coins to fly, the transition starts at once instead of after the one-second wait.
    if (game->TempMoney < 1) {
        screens->StartTransition(0.0f, false);
        return;
    }
    GetMoneyAnimation();
    // The callback captures nothing and looks the manager up when it fires, so it does not depend
    // on this screen still existing.
    Chronos::WaitOnRealtimeSecond(
        [] {
            if (UIManager* manager = UIManager::Instance()) manager->StartTransition(0.0f, false);
        },
        1.0f);
}

void UILeaderboard::GetMoneyAnimation() { CoinFlight::Start(getCoin, coinObj.Get(), moneyFrom_, tempTotalCoin, playerCoin); }
