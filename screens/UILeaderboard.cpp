#include "screens/UILeaderboard.h"

#include <algorithm>
#include <set>

#include "core/Chronos.h"
#include "core/GameManager.h"
#include "platform/base/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/host/Device.h"
#include "platform/scene/GameObject.h"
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
               field("coinObj", &UILeaderboard::coinObj));

namespace {
const std::string kRewardPrefix = "<sprite=10> +";

/// The bar a row's labels sit on: the name label's parent image.
Image* RowBar(const RankData& row) {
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
        rowLooks_.push_back(look);
    }
    if (Button* button = cont.Get()) button->onClick.AddListener([this] { Continue(); });
    if (Button* button = retry.Get()) button->onClick.AddListener([this] { Retry(); });
}

int UILeaderboard::RivalReward(int row) { return row < 3 ? static_cast<int>((100.0f - 25.0f * row) * 1.5f) : 0; }

std::string UILeaderboard::DrawRivalName(const std::vector<std::string>& pool, std::vector<std::string>& used,
                                         int placing) {
    const std::set<std::string> distinct(pool.begin(), pool.end());
    const bool anyLeft = std::any_of(distinct.begin(), distinct.end(), [&used](const std::string& n) {
        return std::find(used.begin(), used.end(), n) == used.end();
    });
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
    if (Button* button = cont.Get()) button->gameObject().SetActive(rank < 4);
    if (Button* button = retry.Get()) button->gameObject().SetActive(rank > 3);
    if (TextLabel* label = playerCoin.Get()) label->text = std::to_string(game->Money());

    NameManager* names = NameManager::Instance();
    static const std::vector<std::string> kNoNames;
    const std::vector<std::string>& pool = names ? names->name : kNoNames;
    MarkPlayerRow(rank - 1);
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
    for (size_t i = 0; i < rankData.size() && i < rowLooks_.size(); ++i) {
        const bool mine = static_cast<int>(i) == playerRow;
        const RowLook& look = rowLooks_[i];
        if (Image* bar = RowBar(rankData[i])) bar->color = mine ? highlight : look.bar;
        if (TextLabel* label = rankData[i].name.Get()) label->color = mine ? ink : look.name;
        if (TextLabel* label = rankData[i].reward.Get()) label->color = mine ? ink : look.reward;
    }
}

void UILeaderboard::Continue() { Pay(); }

void UILeaderboard::Retry() { Pay(); }

void UILeaderboard::Pay() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    Vibration::Vibrate(25);
    GameManager* game = GameManager::Instance();
    UIManager* screens = UIManager::Instance();
    if (!game || !screens) return;
    if (game->TempMoney < 1) {
        screens->StartTransition(0.0f, false);
        return;
    }
    temp = game->TempMoney / CoinFlight::COIN_COUNT;
    tempTotalCoin = game->Money() + game->TempMoney;
    GetMoneyAnimation();
    Chronos::WaitOnRealtimeSecond(
        [] {
            if (UIManager* manager = UIManager::Instance()) manager->StartTransition(0.0f, false);
        },
        1.0f);
}

void UILeaderboard::GetMoneyAnimation() { CoinFlight::Start(getCoin, coinObj.Get(), temp, tempTotalCoin, playerCoin); }
