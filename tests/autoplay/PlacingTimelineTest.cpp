#include <gtest/gtest.h>

#include "autoplay/PlacingTimeline.h"

namespace {

// The figures of a race read from its placings: when the lead for good came, and
// the placing at a third and two thirds of the race.
TEST(PlacingTimeline, ReadsTheLeadForGoodAndThePlacingsAtTheThirds) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, int>> samples;
        double end;
        double leadFrom;
        int at33, at66;
    };
    const Case cases[] = {
        {"led from the start", {{0.0, 1}}, 30.0, 0.0, 1, 1},
        {"came through the pack", {{0.0, 9}, {6.0, 5}, {14.0, 2}, {21.0, 1}}, 30.0, 21.0, 5, 2},
        {"lost the lead, took it back", {{0.0, 9}, {5.0, 1}, {12.0, 2}, {25.0, 1}}, 30.0, 25.0, 1, 2},
        {"never led at the line", {{0.0, 9}, {5.0, 1}, {25.0, 3}}, 30.0, -1.0, 1, 1},
        {"nothing seen", {}, 30.0, -1.0, 9, 9},
    };
    for (const Case& c : cases) {
        PlacingTimeline timeline;
        for (const auto& [t, p] : c.samples) {
            timeline.Add(t, p);
            timeline.Add(t + 0.5, p);  // the same placing again changes nothing
        }
        timeline.End(c.end);
        EXPECT_DOUBLE_EQ(timeline.LeadFrom(), c.leadFrom) << c.what;
        EXPECT_EQ(timeline.PlacingAt(1.0 / 3.0), c.at33) << c.what;
        EXPECT_EQ(timeline.PlacingAt(2.0 / 3.0), c.at66) << c.what;
    }
}

}  // namespace
