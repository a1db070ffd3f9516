// Every generated stage played to the end: by a bot that reads the stage and plays
// it well, and by a careless one that only holds the finger down. Both drive through
// the engine's input, as a player's finger does.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "StageBot.h"
#include "race/RaceContent.h"

namespace {

std::string Describe(const StageBot::Result& r) {
    char text[160];
    if (!r.finished && !r.destroyed) return "did not finish";
    std::snprintf(text, sizeof text, "%s %.1f s, placing %d, x%.1f, %d coins%s", r.destroyed ? "destroyed after" : "finished in",
                  r.raceSeconds, r.placing, r.multiplier, r.coins, r.tookPortal ? ", took the portal" : "");
    return text;
}

const char* Name(StageBot::Driver d) {
    switch (d) {
        case StageBot::Driver::Planned: return "planned";
        case StageBot::Driver::Careless: return "careless";
        case StageBot::Driver::Idle: return "idle";
    }
    return "?";
}

std::string Figures(const StageBot::Result& r) {
    char text[200];
    std::snprintf(text, sizeof text, "%s; lead from %.1f s, placing %d at a third, %d at two thirds, a rival close %.0f %% of the time",
                  Describe(r).c_str(), r.leadFrom, r.placingAt33, r.placingAt66, r.closeShare * 100.0f);
    return text;
}

// A band of ten stages played by three drivers: one who reads the stage and plays it
// well, a careless one who only holds the finger down, and one who never touches the
// screen after Play. The good player wins nearly always, but has to work for it: the
// lead for good comes after a third of the race, with rivals close for much of it.
// The careless ones finish out of the first three, and so do not open the next level.
class StageBotRace : public ::testing::TestWithParam<int> {};

TEST_P(StageBotRace, AGoodPlayerWinsAfterAContestAndCarelessOnesDoNotPlace) {
    const int band = GetParam();
    int wins = 0, lateLeads = 0, closeRaces = 0, carelessOut = 0, idleOut = 0;
    for (int stage = band * 10 + 1; stage <= band * 10 + 10; ++stage) {
        StageBot::Result r[3];
        const StageBot::Driver drivers[3] = {StageBot::Driver::Planned, StageBot::Driver::Careless, StageBot::Driver::Idle};
        for (int d = 0; d < 3; ++d) {
            r[d] = StageBot::Race(stage, StageBot::OwnShortcut(stage), drivers[d], 1000 + stage);
            std::printf("stage %d: %s %s\n", stage, Name(drivers[d]), Figures(r[d]).c_str());
        }
        const StageBot::Result& good = r[0];
        EXPECT_TRUE(good.finished) << "stage " << stage << ": " << Describe(good);
        EXPECT_FALSE(good.destroyed) << "stage " << stage;
        EXPECT_TRUE(good.tookPortal) << "stage " << stage << ": the portal can be reached";
        EXPECT_EQ(good.launch, 1) << "stage " << stage << ": the needle was stopped on its best result";
        EXPECT_GE(good.multiplier, 1.5f) << "stage " << stage;
        EXPECT_GE(good.raceSeconds, 30.0f) << "stage " << stage << ": a race lasts half a minute to a minute";
        EXPECT_LE(good.raceSeconds, 60.0f) << "stage " << stage;
        if (good.placing == 1) ++wins;
        if (good.placing == 1 && good.leadFrom >= good.raceSeconds / 3.0f) ++lateLeads;
        if (good.closeShare >= 1.0f / 3.0f) ++closeRaces;
        if (r[1].placing > 3) ++carelessOut;
        if (r[2].placing > 3) ++idleOut;
    }
    std::printf("stages %d-%d: planned wins %d, leads late %d, close %d; careless out of the first three %d, idle %d\n",
                band * 10 + 1, band * 10 + 10, wins, lateLeads, closeRaces, carelessOut, idleOut);
    EXPECT_GE(wins, 9) << "the good player wins at least 9 of 10";
    EXPECT_GE(lateLeads, 7) << "on most stages the lead for good comes after a third of the race";
    EXPECT_GE(closeRaces, 6) << "on most stages a rival is close for a third of the race or more";
    EXPECT_GE(carelessOut, 7) << "holding and hoping finishes below third on most stages";
    EXPECT_GE(idleOut, 9) << "not playing at all does not place";
}

INSTANTIATE_TEST_SUITE_P(Bands, StageBotRace, ::testing::Range(0, 5),
                         [](const auto& info) { return "Stages" + std::to_string(info.param * 10 + 1) + "to" + std::to_string(info.param * 10 + 10); });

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
        EXPECT_LT(distance, RaceFinish::GroundLength) << "launch " << launch << " reaches the far wall";
        if (farther >= 0) {
            EXPECT_LT(band, farther) << "launch " << launch << " stops in the band of a better result or past it";
        }
        farther = band;
    }
}

INSTANTIATE_TEST_SUITE_P(AllStages, NeedleBands, ::testing::Range(1, 51),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
