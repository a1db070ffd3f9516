#include "screens/CoinFlight.h"

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "platform/base/Random.h"
#include "platform/host/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"

void CoinFlight::Start(const std::vector<TransformRef<RectTransform>>& coins, GameObject* target, int perCoin,
                       int total, Ref<TextLabel> moneyLabel) {
    if (UIManager* screens = UIManager::Instance()) {
        if (GameObject* blocker = screens->raycast.Get()) blocker->SetActive(true);
    }
    const Vec3 destination = target ? target->transform().position() : Vec3(0.0f);
    auto landed = std::make_shared<int>(0);
    auto flock = std::make_shared<std::vector<TransformRef<RectTransform>>>(coins);

    for (size_t k = 0; k < coins.size(); ++k) {
        RectTransform* coin = coins[k].Get();
        // The scatter is drawn for every listed coin, so a missing one does not
        // shift the draws of the others.
        const int a = Random::Range(-80, 80);
        const int b = Random::Range(-120, 120);
        if (!coin) continue;
        coin->gameObject().SetActive(true);
        coin->SetAnchoredPosition({0.0f, 0.0f});
        Tween::BlendableMoveBy(*coin, {static_cast<float>(a), static_cast<float>(b), 0.0f}, 0.2f);
        Tween::Move(*coin, destination, 0.3f + 0.1f * static_cast<float>(k))
            .SetDelay(0.3f)
            .OnComplete([landed, flock, perCoin, total, moneyLabel] {
                if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::COIN);
                const size_t index = static_cast<size_t>(*landed);
                if (index < flock->size()) {
                    if (RectTransform* arrived = (*flock)[index].Get()) arrived->gameObject().SetActive(false);
                }
                *landed += 1;
                GameManager* game = GameManager::Instance();
                if (!game) return;
                game->SetMoney(*landed == COIN_COUNT ? total : game->Money() + perCoin);
                Vibration::Vibrate(25);
                if (TextLabel* label = moneyLabel.Get()) label->text = std::to_string(game->Money());
            });
    }
}
