// Every generated stage played to the end: by a bot that reads the stage and plays
// it well, and by a careless one that only holds the finger down. Both drive through
// the engine's input, as a player's finger does.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "StageBot.h"

namespace {

std::string Describe(const StageBot::Result& r) {
    char text[160];
    if (!r.finished && !r.destroyed) return "did not finish";
    std::snprintf(text, sizeof text, "%s %.1f s, placing %d, x%.1f, %d coins%s", r.destroyed ? "destroyed after" : "finished in",
                  r.raceSeconds, r.placing, r.multiplier, r.coins, r.tookPortal ? ", took the portal" : "");
    return text;
}

class StageBotRace : public ::testing::TestWithParam<int> {};

TEST_P(StageBotRace, APlayerWhoReadsTheStageFinishesItAndBeatsOneWhoOnlyHolds) {
    const int stage = GetParam();
    const StageBot::Result good = StageBot::Race(stage, StageBot::OwnShortcut(stage), StageBot::Driver::Planned, 1000 + stage);
    const StageBot::Result careless = StageBot::Race(stage, StageBot::OwnShortcut(stage), StageBot::Driver::Careless, 1000 + stage);
    std::printf("stage %d: planned %s; careless %s\n", stage, Describe(good).c_str(), Describe(careless).c_str());
    RecordProperty("planned", Describe(good));
    RecordProperty("careless", Describe(careless));

    EXPECT_TRUE(good.finished) << Describe(good);
    EXPECT_FALSE(good.destroyed);
    EXPECT_TRUE(good.tookPortal) << "the portal can be reached";
    EXPECT_EQ(good.launch, 1) << "the needle was stopped on its best result";
    EXPECT_GE(good.multiplier, 1.5f);
    EXPECT_GE(good.raceSeconds, 30.0f) << "a race lasts half a minute to a minute";
    EXPECT_LE(good.raceSeconds, 60.0f);
    // Holding on and hoping does not pay: the careless run is destroyed, places
    // lower or takes home less (its coins times its multiplier).
    const auto earned = [](const StageBot::Result& r) { return float(r.coins) * r.multiplier; };
    EXPECT_TRUE(careless.destroyed || careless.placing > good.placing || earned(careless) < earned(good))
        << Describe(careless);
}

INSTANTIATE_TEST_SUITE_P(AllStages, StageBotRace, ::testing::Range(1, 51),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

class NeedleBands : public ::testing::TestWithParam<int> {};

// Arriving at top speed, each needle result launches the car onto the painted finish
// ground into a band of its own, the best result the farthest, and brings it to rest
// short of the far wall. The stops are printed: they are the multipliers a player sees.
TEST_P(NeedleBands, EachNeedleResultStopsInABandOfItsOwn) {
    const int stage = GetParam();
    int farther = -1;  // the band of the previous (better) result
    for (int launch = 1; launch <= 4; ++launch) {
        const float distance = StageBot::LaunchDistance(stage, launch);
        ASSERT_FALSE(std::isnan(distance)) << "launch " << launch << " did not come to rest";
        const int band = int(std::floor(distance / 100.0f));
        std::printf("stage %d: launch %d stops %.1f past the finish (x%.1f)\n", stage, launch, distance, band * 0.5f + 1.5f);
        EXPECT_GE(distance, 0.0f) << "launch " << launch << " stops before the finish marker";
        EXPECT_LT(distance, StageBot::kFinishGroundLength) << "launch " << launch << " reaches the far wall";
        if (farther >= 0) {
            EXPECT_LT(band, farther) << "launch " << launch << " stops in the band of a better result or past it";
        }
        farther = band;
    }
}

INSTANTIATE_TEST_SUITE_P(AllStages, NeedleBands, ::testing::Range(1, 51),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
