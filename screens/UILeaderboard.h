#pragma once

#include "platform/scene/Component.h"

/// The leaderboard: placings with rival names; pays the reward.
/// (First form: the calls the other screens make; the screen itself comes with its issue.)
class UILeaderboard : public Component {
public:
    void EnableUI();
    void Continue();
    void Retry();
};
