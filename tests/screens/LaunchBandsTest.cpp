#include <gtest/gtest.h>

#include "race/LaunchBands.h"

namespace {

TEST(LaunchBands, EveryBandEdgeReadInZeroTo360) {
    struct Case {
        float z;
        int value;
    };
    // Just inside and on each edge; the edges themselves all give the centre's value.
    const Case cases[] = {
        {0.0f, 1},    {4.99f, 1},   {5.0f, 1},    {5.01f, 2},   {17.99f, 2},  {18.0f, 1},   {18.01f, 4},
        {34.99f, 4},  {35.0f, 1},   {35.01f, 3},  {49.99f, 3},  {50.0f, 1},   {120.0f, 1},  {300.0f, 1},
        {300.01f, 3}, {322.99f, 3}, {323.0f, 1},  {323.01f, 4}, {339.99f, 4}, {340.0f, 1},  {340.01f, 2},
        {352.99f, 2}, {353.0f, 1},  {353.01f, 1}, {359.99f, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(launch_bands::ValueAt(c.z), c.value) << c.z;
}

}  // namespace
