/*
 * Pins down the sequence helpers: visiting, copying, picking by key and drawing at random. Absent
 * input is tolerated by most of them: a null sequence is not visited, and an empty one gives an
 * empty optional or a null pointer. A random draw has no such answer and throws instead.
 */
#include "game/support/LinqExtensions.h"

#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <set>
#include <string>
#include <vector>

using furrow::LinqExtensions;
using furrow::RandomValueGenerator;

namespace {
struct Worker {
    std::string name;
    int load;
};
} // namespace

TEST(LinqExtensions, DoVisitsInOrderAndToleratesAMissingSequence) {
    std::vector<int> values{3, 1, 2};
    std::vector<int> seen;
    LinqExtensions::Do(values, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, values);
    // Elements are passed by reference, so a callback can change them in place.
    LinqExtensions::Do(values, [](int& v) { v *= 10; });
    EXPECT_EQ(values, (std::vector<int>{30, 10, 20}));
    std::vector<int>* missing = nullptr;
    LinqExtensions::Do(missing, [&](int) { ADD_FAILURE() << "called on a missing sequence"; });
    LinqExtensions::Do(&values, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen.size(), 6u);
}

TEST(LinqExtensions, ToListCopies) {
    std::list<std::string> source{"a", "b"};
    std::vector<std::string> copy = LinqExtensions::ToList(source);
    source.front() = "changed";
    EXPECT_EQ(copy, (std::vector<std::string>{"a", "b"}));
}

TEST(LinqExtensions, MaxAndMinPickTheEarliestOfEqualKeys) {
    // Both extremes are tied, bob with cid at 5 and dee with eve at 1, so a later equal key must
    // not replace the earlier one.
    const std::vector<Worker> workers{{"ann", 2}, {"bob", 5}, {"cid", 5}, {"dee", 1}, {"eve", 1}};
    auto load = [](const Worker& w) { return w.load; };
    std::optional<Worker> busiest = LinqExtensions::Max(workers, load);
    std::optional<Worker> idlest = LinqExtensions::Min(workers, load);
    ASSERT_TRUE(busiest && idlest);
    EXPECT_EQ(busiest->name, "bob");
    EXPECT_EQ(idlest->name, "dee");
    EXPECT_FALSE(LinqExtensions::Max(std::vector<Worker>{}, load).has_value());
}

TEST(LinqExtensions, MaxAndMinSkipMissingElements) {
    Worker a{"a", 3}, b{"b", 9}, c{"c", 9};
    const std::vector<Worker*> workers{nullptr, &a, nullptr, &b, &c, nullptr};
    // The key function dereferences its argument, so null entries have to be skipped before it is
    // called.
    auto load = [](const Worker* w) { return w->load; };
    EXPECT_EQ(LinqExtensions::Max(workers, load), &b);
    EXPECT_EQ(LinqExtensions::Min(workers, load), &a);
    const std::vector<Worker*> none{nullptr, nullptr};
    EXPECT_EQ(LinqExtensions::Max(none, load), nullptr);
    EXPECT_EQ(LinqExtensions::Min(std::vector<Worker*>{}, load), nullptr);
}

TEST(LinqExtensions, RandomElement) {
    RandomValueGenerator random(7);
    const std::vector<std::string> one{"only"};
    EXPECT_EQ(LinqExtensions::RandomElement(one, random), "only");

    const std::vector<int> values{10, 20, 30};
    std::set<int> drawn;
    // The fixed seed makes the draws repeatable, and 200 of them leave practically no chance of
    // missing one of three values.
    for (int i = 0; i < 200; ++i) {
        const int v = LinqExtensions::RandomElement(values, random);
        ASSERT_TRUE(v == 10 || v == 20 || v == 30) << v;
        drawn.insert(v);
    }
    EXPECT_EQ(drawn.size(), 3u) << "every element can be drawn";

    const std::vector<int> empty;
    EXPECT_THROW(LinqExtensions::RandomElement(empty, random), std::out_of_range);
}
