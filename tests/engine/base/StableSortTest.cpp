/*
 * Sorts lists of keyed items with the engine's sort and with std::stable_sort and expects
 * identical results. Each item remembers where it started, so equal keys that change places show
 * up as a difference.
 */
#include "engine/base/StableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

using Item = std::pair<int, int>; // key, position it started at

// Looks at the key alone; comparing the position too would settle ties and hide an unstable sort.
bool ByKey(const Item& a, const Item& b) {
    return a.first < b.first;
}

// Equal keys keep their order, as std::stable_sort would, whatever order the keys come in.
TEST(StableSort, MatchesTheStandardStableSort) {
    // A fixed seed gives the same lists on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::vector<std::vector<int>> cases = {
        {}, {4}, {1, 2, 3, 4}, {4, 3, 2, 1}, {2, 1, 2, 1, 2, 1}, {5, 5, 5, 5},
    };
    std::vector<std::vector<int>> all = cases;
    // Lengths go from 0 to 57 in steps of 3, with only five different keys, so longer lists are
    // full of ties.
    for (int n = 0; n < 20; ++n) {
        std::vector<int> keys(static_cast<std::size_t>(n * 3));
        for (int& k : keys)
            k = static_cast<int>(random() % 5);
        all.push_back(keys);
    }
    for (const auto& keys : all) {
        std::vector<Item> items;
        for (std::size_t i = 0; i < keys.size(); ++i)
            items.emplace_back(keys[i], static_cast<int>(i));
        std::vector<Item> expected = items;
        std::stable_sort(expected.begin(), expected.end(), ByKey);
        engine::StableSort(items.begin(), items.end(), ByKey);
        EXPECT_EQ(items, expected);
    }
}

} // namespace
