/*
 * Checks which types the generator draws, that both ends of the bounds can come out, that reversed
 * and extreme bounds work, and that a seed fixes the sequence. Each generator gets a fixed seed,
 * so a loop that checks how draws spread doesn't pass on one run and fail on the next. The last
 * test draws through Range, which must stay within its own ends.
 */
#include "game/support/RandomValueGenerator.h"

#include "game/frame/Range.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

using furrow::RandomValueGenerator;
using furrow::Range;

namespace {
// True when the call compiles for T. A refused type gives false instead of a build error only
// while the generator refuses it in its declaration, not inside its body.
template <class T>
concept Generates = requires(RandomValueGenerator& r, T v) {
    r.GenerateRandom<T>(v, v);
};
static_assert(Generates<std::int32_t>);
static_assert(Generates<float>);
// "Random generation not supported for type" is a compile-time error here.
static_assert(!Generates<double>);
static_assert(!Generates<std::int64_t>);
} // namespace

TEST(RandomValueGenerator, WholeNumbersIncludeBothEnds) {
    RandomValueGenerator random(1);
    EXPECT_EQ(random.GenerateRandom<std::int32_t>(2, 2), 2);
    std::map<int, int> counts;
    for (int i = 0; i < 3000; ++i) {
        const int v = random.GenerateRandom<std::int32_t>(2, 4);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 4);
        ++counts[v];
    }
    ASSERT_EQ(counts.size(), 3u);
    // An even spread gives each value about 1000 of the 3000 draws, so 800 leaves room for chance.
    for (auto [value, count] : counts)
        EXPECT_GT(count, 800) << value << " is drawn far less than a third of the time";
}

TEST(RandomValueGenerator, ExtremeAndReversedBounds) {
    RandomValueGenerator random(3);
    // The span from lo to hi holds 2^32 values, one more than a 32-bit count can express, so a
    // width computed in 32 bits would overflow.
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        const std::int32_t v = random.GenerateRandom<std::int32_t>(lo, hi);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    for (int i = 0; i < 100; ++i) {
        const int v = random.GenerateRandom<std::int32_t>(4, 2);
        ASSERT_TRUE(v >= 2 && v <= 4) << v;
    }
    EXPECT_EQ(random.GenerateRandom<std::int32_t>(hi, hi), hi);
}

TEST(RandomValueGenerator, FloatsStayBetweenTheBounds) {
    RandomValueGenerator random(5);
    float smallest = 1e9f, largest = -1e9f;
    for (int i = 0; i < 5000; ++i) {
        const float v = random.GenerateRandom<float>(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    // The outer 0.01 is a twentieth of the 0.2 span, so about 250 of 5000 even draws land there.
    EXPECT_LT(smallest, 0.11f);
    EXPECT_GT(largest, 0.29f);
    EXPECT_EQ(random.GenerateRandom<float>(1.5f, 1.5f), 1.5f);
    const float reversed = random.GenerateRandom<float>(2.0f, -2.0f);
    EXPECT_TRUE(reversed >= -2.0f && reversed <= 2.0f);
}

TEST(RandomValueGenerator, SameSeedRepeatsTheSameDraws) {
    auto draws = [](RandomValueGenerator& random) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(random.GenerateRandom<std::int32_t>(0, 1000)));
            out.push_back(random.GenerateRandom<float>(-1.0f, 1.0f));
        }
        return out;
    };
    RandomValueGenerator a(42), b(42), c(43);
    const std::vector<float> first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));
    // By now a has given 100 draws, which reseeding must leave without effect.
    a.Seed(42);
    EXPECT_EQ(draws(a), first) << "Seed restarts the sequence";
}

TEST(Range, RandomValueReturnsEveryValueOfTheRangeAndNothingElse) {
    RandomValueGenerator random(11);
    const Range<int> range(2, 4);
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i)
        ++seen[range.RandomValue(random)];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.begin()->first, 2);
    EXPECT_EQ(seen.rbegin()->first, 4);

    const Range<float> floats(0.5f, 1.0f);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(floats.IsInRange(floats.RandomValue(random)));
}
