#include "screens/CoinFlight.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/scene/Random.h"
#include "platform/scene/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"

namespace {
/// The coins take off together and the first lands this long after the tap.
constexpr float kTakeOffSeconds = 0.3f;

/// `from` and `to` apart by the fraction `t` (0..1), in whole coins, without overflow.
int Between(int from, int to, float t) {
    const double span = static_cast<double>(to) - static_cast<double>(from);
    return static_cast<int>(static_cast<double>(from) + std::floor(span * static_cast<double>(t)));
}
}  // namespace

void CoinFlight::Start(const std::vector<TransformRef<RectTransform>>& coins, GameObject* target, int from, int to,
                       Ref<TextLabel> moneyLabel) {
    if (UIManager* screens = UIManager::Instance()) {
        if (GameObject* blocker = screens->raycast.Get()) blocker->SetActive(true);
    }
    const Vec3 destination = target ? target->transform().position() : Vec3(0.0f);
    auto landed = std::make_shared<int>(0);
    auto flock = std::make_shared<std::vector<TransformRef<RectTransform>>>(coins);

    if (TextLabel* label = moneyLabel.Get()) {
        // The counter rises with the coins, from the first take-off to the last landing.
        label->text = std::to_string(from);
        auto shown = std::make_shared<float>(0.0f);
        Tween::To(
            *label, [shown] { return *shown; },
            [shown, moneyLabel, from, to](float t) {
                *shown = t;
                if (TextLabel* l = moneyLabel.Get()) l->text = std::to_string(Between(from, to, t));
            },
            1.0f, kFlightSeconds - kTakeOffSeconds)
            .SetDelay(kTakeOffSeconds)
            .SetEase(Ease::Linear);
    }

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
            .SetDelay(kTakeOffSeconds)
            .OnComplete([landed, flock, to, moneyLabel] {
                if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::COIN);
                const size_t index = static_cast<size_t>(*landed);
                if (index < flock->size()) {
                    if (RectTransform* arrived = (*flock)[index].Get()) arrived->gameObject().SetActive(false);
                }
                *landed += 1;
                Vibration::Vibrate(25);
                if (*landed == COIN_COUNT) {
                    if (TextLabel* label = moneyLabel.Get()) {
                        Tween::Kill(*label);
                        label->text = std::to_string(to);
                    }
                }
            });
    }
}
