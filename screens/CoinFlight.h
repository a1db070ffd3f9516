#pragma once

#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"

class GameObject;
class RectTransform;
class TextLabel;

/// The reward shown flying into the money, shared by the leaderboard and the lose
/// screen. The reward is already paid (the game manager writes it in one go): the
/// flight only shows it. Every coin pops out of its parent's origin, scatters a
/// little and flies to the money counter's coin icon; later coins fly longer, so
/// they land in order. Each landing plays the coin sound and hides one coin, and
/// the money label counts from `from` up to `to` with the flight, reading `to`
/// exactly as the last coin lands.
///
/// The screen manager's input blocker goes up first and stays up until the next
/// screen state is applied, so no second tap starts a second flight.
class CoinFlight {
public:
    /// Coins the templates carry.
    static constexpr int COIN_COUNT = 6;
    /// From the tap to the last landing, in seconds.
    static constexpr float kFlightSeconds = 1.1f;

    static void Start(const std::vector<TransformRef<RectTransform>>& coins, GameObject* target, int from, int to,
                      Ref<TextLabel> moneyLabel);
};
