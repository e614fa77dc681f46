/*
 * Checks how numbers are shortened for display: at most two decimals, cut and not rounded,
 * followed by a suffix for the power of a thousand. A table fixes the edge cases, one test takes
 * the largest finite double, and a random run compares whole numbers with a separate integer
 * calculation.
 */
#include "game/frame/CalculateHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using furrow::CalculateHelper;

TEST(CalculateHelper, FormatNumberTable) {
    struct Case {
        double value;
        const char* text;
    };
    // 999999 stays 999.99K because digits are cut. Letters start with aa at 1e15 and advance every
    // three powers of ten, so 26 steps later 1e93 is ba. 4.35 guards against a plain multiply by
    // 100, which gives just under 435 in binary.
    const Case cases[] = {
        {-5, "0"},
        {0, "0"},
        {0.5, "0"},
        {0.999, "0"},
        {1, "1"},
        {1.5, "1.5"},
        {2.999, "2.99"},
        {4.35, "4.35"},
        {999, "999"},
        {1000, "1K"},
        {1005, "1K"},
        {1010, "1.01K"},
        {1100, "1.1K"},
        {1130, "1.13K"},
        {1234, "1.23K"},
        {1999, "1.99K"},
        {999999, "999.99K"},
        {1e6, "1M"},
        {12345678, "12.34M"},
        {999999999, "999.99M"},
        {5e9, "5B"},
        {1e12, "1T"},
        {999.99e12, "999.99T"},
        {1e15, "1aa"},
        {2.5e15, "2.5aa"},
        {1e18, "1ab"},
        {1e90, "1az"},
        {1e93, "1ba"},
        {std::nan(""), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateHelper::FormatNumber(c.value), c.text) << c.value;
}

TEST(CalculateHelper, LargestFiniteValueStillGetsALetterSuffix) {
    // With a counted as 0, 97 = 3 * 26 + 19 gives the letters d and t.
    const std::string text = CalculateHelper::FormatNumber(std::numeric_limits<double>::max());
    // 1.79e308 is 179.76 groups of 10^306, the 102nd group: k = 97 -> "dt".
    EXPECT_EQ(text, "179.76dt");
}

// Whole numbers are what money counters show; check them against exact integer arithmetic.
TEST(CalculateHelper, WholeNumbersAreCutNeverRaised) {
    auto expected = [](std::int64_t v) {
        const char* suffixes[] = {"", "K", "M", "B", "T"};
        int e = 0;
        std::int64_t group = 1;
        while (v / group >= 1000) {
            group *= 1000;
            ++e;
        }
        // v is at most 10^13, so v * 100 fits in 64 bits. For 1010 this is 101, which becomes
        // 1.01; for 1100 it is 110, and the last zero is dropped.
        const std::int64_t hundredths = v * 100 / group;
        std::string text = std::to_string(hundredths / 100);
        if (hundredths % 100 != 0) {
            text += '.' + std::to_string(hundredths % 100 / 10);
            if (hundredths % 10 != 0)
                text += std::to_string(hundredths % 10);
        }
        return text + suffixes[e];
    };
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        // Cycles through 1 to 13 digits so that small numbers are tested as often as large ones.
        const int digits = 1 + i % 13;
        std::uint64_t limit = 1;
        for (int d = 0; d < digits; ++d)
            limit *= 10;
        const auto v = static_cast<std::int64_t>(1 + random() % limit);
        ASSERT_EQ(CalculateHelper::FormatNumber(static_cast<double>(v)), expected(v)) << v;
    }
}
