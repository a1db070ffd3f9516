#pragma once

#include "platform/data/FieldList.h"
#include "platform/scene/Object.h"
#include "platform/ui/TextLabel.h"

/// One row of the leaderboard: the racer's name and the reward of the placing.
struct RankData {
    Ref<TextLabel> name;
    Ref<TextLabel> reward;
};

GAME_STRUCT(RankData, field("name", &RankData::name), field("reward", &RankData::reward));
