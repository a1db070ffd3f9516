#pragma once

#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"

class GameObject;
class RectTransform;
class TextLabel;

/// The reward paid into the money as a flight of coins, shared by the leaderboard
/// and the lose screen. Every coin pops out of its parent's origin, scatters a
/// little and flies to the money counter's coin icon; later coins fly longer, so
/// they land in order. Each landing plays the coin sound, hides one coin, adds
/// `perCoin` to the money and shows it; the sixth landing sets the money to
/// `total` exactly, which carries the remainder of the division.
///
/// The screen manager's input blocker goes up first and stays up until the next
/// screen state is applied, so no second tap starts a second flight.
class CoinFlight {
public:
    /// Coins the templates must carry: the step is the reward divided by this.
    static constexpr int COIN_COUNT = 6;

    static void Start(const std::vector<TransformRef<RectTransform>>& coins, GameObject* target, int perCoin,
                      int total, Ref<TextLabel> moneyLabel);
};
