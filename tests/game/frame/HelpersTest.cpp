/*
 * Checks small value helpers: the mapping between currency and reward types, the per-value tests
 * of ArrowActivationType, and Range with its inclusive bounds. The currency tests compare exact
 * error texts as well as results, so the wording of those messages is pinned here too. Range is
 * tried with int and float, with its bounds changed one at a time, and with a recording random
 * source that shows which bounds are passed on.
 */
#include "game/frame/ArrowActivationTypeHelper.h"
#include "game/frame/CurrencyHelper.h"
#include "game/frame/NotFoundError.h"
#include "game/frame/Range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace furrow;

TEST(CurrencyHelper, MoneyMapsBothWays) {
    EXPECT_EQ(CurrencyHelper::GetCurrencyType(RewardType::Money), CurrencyType::Money);
    EXPECT_EQ(CurrencyHelper::GetRewardType(CurrencyType::Money), RewardType::Money);
}

TEST(CurrencyHelper, EveryOtherValueFailsWithTheNotFoundText) {
    struct Case {
        CurrencyType type;
        const char* message;
    };
    // A declared value is reported by its name, while 7 has no name and is reported as the number.
    const Case cases[] = {
        {CurrencyType::Ads, "Not found CurrencyType - Ads"},
        {CurrencyType::Gem, "Not found CurrencyType - Gem"},
        {CurrencyType::Free, "Not found CurrencyType - Free"},
        {CurrencyType::Locked, "Not found CurrencyType - Locked"},
        {static_cast<CurrencyType>(7), "Not found CurrencyType - 7"},
    };
    for (const Case& c : cases) {
        try {
            CurrencyHelper::GetRewardType(c.type);
            // ADD_FAILURE records the failure without leaving the loop, so the remaining values
            // are still checked when one of them does not throw.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const NotFoundError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    try {
        CurrencyHelper::GetCurrencyType(static_cast<RewardType>(3));
        ADD_FAILURE() << "no error for an undeclared reward";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not found RewardType - 3");
    }
}

TEST(ArrowActivationTypeHelper, EachTestIsTrueForExactlyItsOwnValue) {
    for (ArrowActivationType type : EnumTraits<ArrowActivationType>::Values()) {
        SCOPED_TRACE(EnumTraits<ArrowActivationType>::ToName(type));
        EXPECT_EQ(ArrowActivationTypeHelper::IsNone(type), type == ArrowActivationType::None);
        EXPECT_EQ(ArrowActivationTypeHelper::IsPrioritized(type), type == ArrowActivationType::Prioritized);
        EXPECT_EQ(ArrowActivationTypeHelper::IsSituational(type), type == ArrowActivationType::Situational);
        // Each bool counts as 0 or 1 in the sum, so a total of 1 means that a value is claimed by
        // neither two tests nor none.
        EXPECT_EQ(ArrowActivationTypeHelper::IsNone(type) + ArrowActivationTypeHelper::IsPrioritized(type) +
                      ArrowActivationTypeHelper::IsSituational(type),
                  1);
    }
}

TEST(Range, IsInRangeIncludesBothEnds) {
    const Range<int> range(2, 4);
    struct Case {
        int value;
        bool inside;
    };
    for (Case c : {Case{1, false}, Case{2, true}, Case{3, true}, Case{4, true}, Case{5, false}})
        EXPECT_EQ(range.IsInRange(c.value), c.inside) << c.value;

    const Range<float> floats(0.5f, 1.5f);
    EXPECT_TRUE(floats.IsInRange(0.5f));
    EXPECT_TRUE(floats.IsInRange(1.5f));
    EXPECT_FALSE(floats.IsInRange(1.5001f));
    EXPECT_FALSE(floats.IsInRange(0.4999f));
}

TEST(Range, SetupReplacesOneBoundAndReversedRangeHoldsNothing) {
    Range<int> range(2, 4);
    // SetupMin leaves Max at 4 and does not swap the bounds: the range becomes 5..4, and no number
    // is both at least 5 and at most 4.
    range.SetupMin(5);
    EXPECT_EQ(range.Min(), 5);
    EXPECT_EQ(range.Max(), 4);
    for (int v = 0; v < 10; ++v)
        EXPECT_FALSE(range.IsInRange(v)) << v;
    range.SetupMax(9);
    EXPECT_EQ(range, Range<int>(5, 9));
    EXPECT_TRUE(range.IsInRange(9));
    EXPECT_EQ(Range<float>().Max(), 0.0f);
}

namespace {
// Records what Range asks of the random source.
struct RecordingRandom {
    std::vector<std::string> calls;
    template <class T>
    T GenerateRandom(T min, T max) {
        calls.push_back(std::to_string(min) + ".." + std::to_string(max));
        // Returning max makes the answer predictable: for the range 2..4 a result of 4 shows that
        // RandomValue passes on what the source gave.
        return max;
    }
};
} // namespace

TEST(Range, RandomValueDrawsFromTheGivenSourceOnEveryRead) {
    RecordingRandom random;
    const Range<int> range(2, 4);
    EXPECT_EQ(range.RandomValue(random), 4);
    EXPECT_EQ(range.RandomValue(random), 4);
    EXPECT_EQ(random.calls, (std::vector<std::string>{"2..4", "2..4"}));
}
