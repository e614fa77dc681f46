#include "engine/curve/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Curve;
using engine::CurveKey;

namespace {

// The cubic Hermite segment written out, to check the curve against.
float Hermite(float v0, float m0, float v1, float m1, float span, float s) {
    const float h00 = 2 * s * s * s - 3 * s * s + 1;
    const float h10 = s * s * s - 2 * s * s + s;
    const float h01 = -2 * s * s * s + 3 * s * s;
    const float h11 = s * s * s - s * s;
    return h00 * v0 + h10 * span * m0 + h01 * v1 + h11 * span * m1;
}

} // namespace

TEST(Curve, EmptyAndSingleKeyCurvesAreConstant) {
    EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
    Curve one({{2, 7, 1, 1}});
    EXPECT_EQ(one.Evaluate(-10), 7.0f);
    EXPECT_EQ(one.Evaluate(2), 7.0f);
    EXPECT_EQ(one.Evaluate(10), 7.0f);
}

TEST(Curve, ClampsToTheEndKeysOutsideTheirRange) {
    Curve c({{0.5f, 2, 5, 5}, {1.5f, 4, -5, -5}});
    EXPECT_EQ(c.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(c.Evaluate(0.5f), 2.0f);
    EXPECT_EQ(c.Evaluate(1.5f), 4.0f);
    EXPECT_EQ(c.Evaluate(9.0f), 4.0f);
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
}

struct HermiteCase {
    float time;
    float expected;
};

class CurveHermite : public ::testing::TestWithParam<HermiteCase> {};

// Keys (0, 0, out 2), (2, 1, in -1, out 0), (3, -1, in 0): values worked out by hand from the Hermite basis.
TEST_P(CurveHermite, MatchesHandComputedValues) {
    Curve c({{3, -1, 0, 0}, {0, 0, 0, 2}, {2, 1, -1, 0}}); // given out of order on purpose
    EXPECT_NEAR(c.Evaluate(GetParam().time), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Curve, CurveHermite,
                         ::testing::Values(
                             // s = 0.5 on [0, 2]: 0.125*2*2 + 0.5*1 + (-0.125)*2*(-1) = 1.25
                             HermiteCase{1.0f, 1.25f},
                             // s = 0.25 on [0, 2]: h10 = 0.140625, h01 = 0.15625, h11 = -0.046875
                             HermiteCase{0.5f, 0.140625f * 4 + 0.15625f + 0.09375f},
                             // s = 0.5 on [2, 3] with flat tangents: the midpoint of 1 and -1
                             HermiteCase{2.5f, 0.0f},
                             // s = 0.25 on [2, 3], flat: h00 = 0.84375, h01 = 0.15625
                             HermiteCase{2.25f, 0.84375f - 0.15625f}, HermiteCase{2.0f, 1.0f},
                             HermiteCase{3.0f, -1.0f}));

TEST(Curve, SegmentsFollowTheHermiteBasis) {
    Curve c({{0, 1, 0, -3}, {0.4f, 0.2f, 0.5f, 2}, {1, 2, 4, 0}});
    for (float t = 0; t <= 1.0f; t += 0.05f) {
        float expected = t < 0.4f ? Hermite(1, -3, 0.2f, 0.5f, 0.4f, t / 0.4f)
                                  : Hermite(0.2f, 2, 2, 4, 0.6f, (t - 0.4f) / 0.6f);
        EXPECT_NEAR(c.Evaluate(t), expected, 1e-5f) << "t = " << t;
    }
}

TEST(Curve, MadeShapesHaveTheirNamedForm) {
    EXPECT_NEAR(Curve::Linear(0, 0, 2, 4).Evaluate(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(Curve::Linear(1, 3, 2, 1).Evaluate(1.25f), 2.5f, 1e-6f);
    // Smooth-step: 3s^2 - 2s^3
    EXPECT_NEAR(Curve::EaseInOut().Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
    EXPECT_EQ(Curve::Constant(3).Evaluate(100), 3.0f);
}

TEST(Curve, AnInfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    Curve c({{0, 1, 0, inf}, {1, 5, inf, 0}, {2, 0, 0, 0}});
    EXPECT_EQ(c.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(c.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
    EXPECT_TRUE(std::isfinite(c.Evaluate(1.5f)));
}

TEST(Curve, KeysStaySortedAndDuplicateTimesJump) {
    Curve c;
    c.AddKey({1, 10, 0, 0});
    c.AddKey({0, 0, 0, 0});
    c.AddKey({1, 20, 0, 0}); // same time as an existing key: placed after it
    ASSERT_EQ(c.Keys().size(), 3u);
    EXPECT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_EQ(c.Keys()[1].value, 10.0f);
    EXPECT_EQ(c.Keys()[2].value, 20.0f);
    EXPECT_EQ(c.StartTime(), 0.0f);
    EXPECT_EQ(c.EndTime(), 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 20.0f);
    EXPECT_NEAR(c.Evaluate(0.5f), 5.0f, 1e-6f); // the segment runs to the first key at that time
}
