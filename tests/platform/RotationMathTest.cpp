/*
 * Checks the rotation helpers in math: vector Slerp, RotateTowards, FromToRotation and Angle.
 * Limits and results are in degrees. Results are compared within a tolerance, except where the
 * helper must return an input, the identity or zero exactly. The cases centre on the inputs where
 * the plain formulas break down: opposite directions, zero vectors, quaternions of opposite sign
 * and factors out of range.
 */
#include <gtest/gtest.h>

#include "platform/base/Math.h"

namespace {

void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RotationMath, SlerpTurnsTheDirectionByTheFractionAndMovesTheLengthLinearly) {
    struct Case {
        Vec3 a, b;
        float t;
        Vec3 expected;
    };
    // Direction and length are blended separately. In the first case the direction turns 45 of 90
    // degrees while the length goes from 10 to 20, giving 15; in the sixth the length is 5 + 0.25
    // * 4 = 6.
    const Case cases[] = {
        {{10, 0, 0}, {0, 20, 0}, 0.5f, Vec3(0.70710678f, 0.70710678f, 0) * 15.0f},
        {{10, 0, 0}, {0, 20, 0}, 0.0f, {10, 0, 0}},
        {{10, 0, 0}, {0, 20, 0}, 1.0f, {0, 20, 0}},
        {{10, 0, 0}, {0, 20, 0}, 3.0f, {0, 20, 0}},    // factor clamped to 1
        {{10, 0, 0}, {0, 20, 0}, -1.0f, {10, 0, 0}},   // and to 0
        {{0, 0, 5}, {0, 0, 9}, 0.25f, {0, 0, 6}},      // same direction: only the length moves
        {{0, 0, 0}, {0, 0, 8}, 0.5f, {0, 0, 4}},       // from the origin: a straight line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectVec(math::Slerp(c.a, c.b, c.t), c.expected, 1e-3f);
    }
    // Opposite vectors still turn through a half circle, never through the origin.
    const Vec3 half = math::Slerp({4, 0, 0}, {-4, 0, 0}, 0.5f);
    // Many half circles join opposite vectors, so only the length and the zero x are checked, not
    // which perpendicular is taken.
    EXPECT_NEAR(glm::length(half), 4.0f, 1e-3f);
    EXPECT_NEAR(half.x, 0.0f, 1e-3f);
}

TEST(RotationMath, RotateTowardsStepsByAtMostTheLimitAndLandsExactly) {
    const Quat from = math::Euler(0, 0, 0);
    const Quat to = math::Euler(-60, 0, 0);
    const Quat step = math::RotateTowards(from, to, 15.0f);
    EXPECT_NEAR(math::Angle(from, step), 15.0f, 1e-3f);
    EXPECT_NEAR(math::Angle(step, to), 45.0f, 1e-3f);
    // Only 45 degrees remain and the limit is 90. The exact comparison requires the target itself,
    // not an interpolated value close to it.
    EXPECT_EQ(math::RotateTowards(step, to, 90.0f), to);
    EXPECT_EQ(math::RotateTowards(from, from, 5.0f), from);
    EXPECT_EQ(math::RotateTowards(from, to, -5.0f), from) << "a negative limit does not turn away";
    // The shorter way even when the quaternions have opposite signs.
    const Quat flipped = -math::Euler(0, 20, 0);
    EXPECT_NEAR(math::Angle(from, math::RotateTowards(from, flipped, 5.0f)), 5.0f, 1e-3f);
}

TEST(RotationMath, FromToRotationTurnsOneDirectionOntoTheOther) {
    const Vec3 pairs[][2] = {
        {{0, 1, 0}, {0, 0.8f, -0.6f}},
        {{1, 0, 0}, {0, 0, 3}},
        {{0, 1, 0}, {0, -1, 0}},  // opposite
        {{0, 0, 2}, {0, 0, -5}},  // opposite, not along up
        {{1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& p : pairs) {
        const Quat q = math::FromToRotation(p[0], p[1]);
        // Only the mapped direction is checked. For opposite vectors the cross product is zero and
        // any perpendicular axis will do. Inputs need not have unit length, hence the normalizing.
        ExpectVec(q * glm::normalize(p[0]), glm::normalize(p[1]));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    // A zero vector has no direction, so the result is the identity (w comes first).
    EXPECT_EQ(math::FromToRotation({0, 0, 0}, {1, 0, 0}), Quat(1, 0, 0, 0));
}

TEST(RotationMath, AngleBetweenRotationsIsZeroPastTheDotThreshold) {
    // The dot is the cosine of half the angle: for 0.1 degrees it is cos(0.05°), about 0.9999996,
    // which counts as equal. For 1 degree it is about 0.99996, below the threshold.
    EXPECT_EQ(math::Angle(math::Euler(0, 0, 0), math::Euler(0, 0.1f, 0)), 0.0f) << "dot above 0.999999";
    EXPECT_NEAR(math::Angle(math::Euler(0, 0, 0), math::Euler(0, 1, 0)), 1.0f, 1e-2f);
    EXPECT_NEAR(math::Angle(math::Euler(0, 0, 0), math::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(math::Angle(math::Euler(0, 0, 0), -math::Euler(0, 90, 0)), 90.0f, 1e-3f) << "never negative";
    // The headings differ by 340 degrees the long way round; the shorter way is 20.
    EXPECT_NEAR(math::Angle(math::Euler(0, -170, 0), math::Euler(0, 170, 0)), 20.0f, 1e-3f);
}

}  // namespace
