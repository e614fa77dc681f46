/*
 * Checks the easing functions in two ways: against closed forms worked out independently here, and
 * against properties that hold for whole groups of kinds. A table of single points feeds one
 * parameterized test, a list of kinds drives the end point and name checks, and a list of triples
 * drives the symmetry checks. The tests share nothing but these constants, so they can run in any
 * order. The lists are kept by hand: a kind added to the enum is not covered until it is entered
 * here.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using engine::Ease;
using engine::EvaluateEase;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Taken from the engine instead of copied as a number, so the Back rows below still hold if the
// default overshoot changes.
constexpr float kS = engine::kDefaultOvershoot;

float Bounce(float t) { // the four parabolas of the bounce, written out
    if (t < 1 / 2.75f)
        return 7.5625f * t * t;
    if (t < 2 / 2.75f)
        return 7.5625f * (t - 1.5f / 2.75f) * (t - 1.5f / 2.75f) + 0.75f;
    if (t < 2.5f / 2.75f)
        return 7.5625f * (t - 2.25f / 2.75f) * (t - 2.25f / 2.75f) + 0.9375f;
    return 7.5625f * (t - 2.625f / 2.75f) * (t - 2.625f / 2.75f) + 0.984375f;
}

struct EaseCase {
    Ease ease;
    float t;
    double expected;
};

// gtest finds this overload when it prints a parameter, so a failing case shows as a name and a
// time instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const EaseCase& c) {
    return os << engine::EaseName(c.ease) << "(" << c.t << ")";
}

// Each InOut row before the middle is half the In value at twice the time: InOutQuad at 0.25 is
// InQuad(0.5) / 2 = 0.125. After the middle it is (1 + Out(2t - 1)) / 2, so InOutBounce at 0.9 is
// (1 + Bounce(0.8)) / 2 = 0.97.
const std::vector<EaseCase> kCases = {
    {Ease::Linear, 0.3f, 0.3},
    {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
    {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
    {Ease::InOutSine, 0.25f, (1 - std::cos(kPi / 4)) / 2},
    {Ease::InQuad, 0.5f, 0.25},
    {Ease::OutQuad, 0.5f, 0.75},
    {Ease::InOutQuad, 0.25f, 0.125},
    {Ease::InOutQuad, 0.75f, 0.875},
    {Ease::InCubic, 0.5f, 0.125},
    {Ease::OutCubic, 0.5f, 0.875},
    {Ease::InOutCubic, 0.25f, 4 * 0.25 * 0.25 * 0.25},
    {Ease::InQuart, 0.5f, 0.0625},
    {Ease::OutQuart, 0.5f, 0.9375},
    {Ease::InOutQuart, 0.25f, 8 * std::pow(0.25, 4)},
    {Ease::InQuint, 0.5f, 0.03125},
    {Ease::OutQuint, 0.5f, 0.96875},
    {Ease::InOutQuint, 0.75f, 1 - 16 * std::pow(0.25, 5)},
    {Ease::InExpo, 0.5f, std::exp2(-5.0)},
    {Ease::OutExpo, 0.5f, 1 - std::exp2(-5.0)},
    {Ease::InOutExpo, 0.25f, std::exp2(-5.0) / 2},
    {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
    {Ease::InOutCirc, 0.25f, (1 - std::sqrt(0.75)) / 2},
    {Ease::InBack, 0.5f, 0.25 * ((kS + 1) * 0.5 - kS)},
    {Ease::OutBack, 0.5f, 0.25 * ((kS + 1) * -0.5 + kS) + 1},
    {Ease::InOutBack, 0.25f, 0.25 * ((kS * 1.525 + 1) * 0.5 - kS * 1.525) / 2},
    // Amplitude 1, period 0.3: the phase shift is a quarter period, and sin lands on +-0.5 here.
    {Ease::InElastic, 0.5f, -std::exp2(-5.0) * std::sin((-0.5 - 0.075) * 2 * kPi / 0.3)},
    {Ease::InElastic, 0.5f, -1.0 / 64},
    {Ease::OutElastic, 0.5f, 1 + 1.0 / 64},
    {Ease::InOutElastic, 0.25f, -std::sin((-0.5 - 0.1125) * 2 * kPi / 0.45) * std::exp2(-5.0) / 2},
    {Ease::OutBounce, 0.2f, 7.5625 * 0.04},
    {Ease::OutBounce, 0.5f, 0.765625},
    {Ease::OutBounce, 0.8f, Bounce(0.8f)},
    {Ease::OutBounce, 0.95f, Bounce(0.95f)},
    {Ease::InBounce, 0.5f, 1 - 0.765625},
    {Ease::InOutBounce, 0.25f, (1 - 0.765625) / 2},
    {Ease::InOutBounce, 0.9f, (1 + Bounce(0.8f)) / 2},
};

// A kind left out here is skipped silently by the end point and name tests; no check compares this
// list with the enum.
const Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// (In, Out, InOut) triples: Out mirrors In, InOut is point-symmetric about its middle.
const Ease kFamilies[][3] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

} // namespace

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, MatchesTheClosedForm) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-6);
}

// gtest numbers the cases by their position in the table, so inserting a row in the middle
// renumbers the ones after it. Append rows if test filters name them by number.
INSTANTIATE_TEST_SUITE_P(Ease, EaseTable, ::testing::ValuesIn(kCases));

// The comparison is exact because a finished tween has to land on its target without a remainder.
// Plain formulas do not give this by themselves: the exponential behind the InExpo row, 2^(10(t -
// 1)), is still about 0.001 at t = 0. Times outside 0 to 1 must clamp to the nearer end.
TEST(Ease, EveryKindStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kAll) {
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f) << engine::EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f) << engine::EaseName(e);
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f) << engine::EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f) << engine::EaseName(e);
    }
}

// For example, OutQuad(0.3) = 1 - InQuad(0.7) = 0.51, and InOutQuad(0.25) + InOutQuad(0.75) =
// 0.125 + 0.875 = 1. The tolerance is ten times that of the table because 1 - t is itself rounded,
// and steep curves magnify that error.
TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    for (const auto& family : kFamilies) {
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            EXPECT_NEAR(EvaluateEase(family[1], t), 1 - EvaluateEase(family[0], 1 - t), 2e-5)
                << engine::EaseName(family[1]) << " at " << t;
            EXPECT_NEAR(EvaluateEase(family[2], t) + EvaluateEase(family[2], 1 - t), 1.0, 2e-5)
                << engine::EaseName(family[2]) << " at " << t;
        }
    }
}

TEST(Ease, ParametersShapeBackAndElastic) {
    // No overshoot turns Back into a cubic.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.3f, 0.0f), EvaluateEase(Ease::OutCubic, 0.3f), 1e-6);
    // From the OutBack formula in the table, overshoot 3 gives 0.09 * (4 * -0.3 + 3) + 1 = 1.162
    // at t = 0.7.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f, 3.0f), EvaluateEase(Ease::OutBack, 0.7f));
    // An amplitude below 1 cannot start the swing at rest; it acts as 1.
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.2f, 0.5f), EvaluateEase(Ease::OutElastic, 0.2f), 1e-6);
    const float a = 2.0f;
    // The phase shift that makes the swing begin at rest. For amplitude 2, asin(0.5) is a twelfth
    // of a turn, so the shift is 0.3 / 12 = 0.025 instead of the 0.075 of amplitude 1. The curve
    // at 0.2 is then 2 * 0.25 * sin(210 degrees) + 1 = 0.75.
    const double shift = 0.3 / (2 * kPi) * std::asin(1 / a);
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.2f, a),
                a * std::exp2(-2.0) * std::sin((0.2 - shift) * 2 * kPi / 0.3) + 1, 2e-6);
    // The period sets the swing's wavelength (and with amplitude 1, a shift of a quarter of it).
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.2f, 1.0f, 0.6f),
                std::exp2(-2.0) * std::sin((0.2 - 0.15) * 2 * kPi / 0.6) + 1, 2e-6);
}

TEST(Ease, NamesRoundTrip) {
    for (Ease e : kAll)
        EXPECT_EQ(engine::ParseEase(engine::EaseName(e)), e);
    EXPECT_EQ(engine::ParseEase("OutQuad"), Ease::OutQuad);
    // Names match by exact case, and an unknown or empty one yields no value rather than a default
    // kind.
    EXPECT_FALSE(engine::ParseEase("outquad").has_value());
    EXPECT_FALSE(engine::ParseEase("").has_value());
}
