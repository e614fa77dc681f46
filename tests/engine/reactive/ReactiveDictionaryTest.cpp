/*
 * Checks the change events, lookups and iteration order of a keyed map that reports its own
 * changes. A logging helper subscribes to five event streams and flattens them into one list of
 * strings, so a test can compare the order of events across streams as well as their contents. The
 * helper has to subscribe before the changes it should see, because entries given at construction
 * are not replayed to it.
 */
#include "engine/reactive/ReactiveDictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::ReactiveDictionary;
using engine::ReadOnlyReactiveDictionary;
using engine::Subscription;

namespace {

enum class Machine { Tractor = 0, Harvester = 10 };

template <class D>
concept MutableDictionary = requires(D& d) {
    d.Set(Machine::Tractor, 1);
};
// Both checks run at compile time: the writable map must accept Set, and the read-only type must
// not offer it at all.
static_assert(MutableDictionary<ReactiveDictionary<Machine, int>>);
static_assert(!MutableDictionary<ReadOnlyReactiveDictionary<Machine, int>>);

// The handlers capture this, so a log must stay where it was built. Declaring lines before the
// subscriptions means it is destroyed after them, so no handler is still connected once the list
// is gone.
class DictionaryLog {
public:
    explicit DictionaryLog(const ReadOnlyReactiveDictionary<Machine, int>& d)
        : _add(d.ObserveAdd().Subscribe(
              [this](const auto& e) { Write("add", e.Key, std::to_string(e.Value)); })),
          _remove(d.ObserveRemove().Subscribe(
              [this](const auto& e) { Write("remove", e.Key, std::to_string(e.Value)); })),
          _replace(d.ObserveReplace().Subscribe([this](const auto& e) {
              Write("replace", e.Key, std::to_string(e.OldValue) + ">" + std::to_string(e.NewValue));
          })),
          _reset(d.ObserveReset().Subscribe([this] { lines.push_back("reset"); })),
          _count(d.ObserveCountChanged().Subscribe(
              [this](int n) { lines.push_back("count " + std::to_string(n)); })) {}

    std::vector<std::string> lines;

private:
    void Write(const char* kind, Machine key, const std::string& value) {
        lines.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(key)) + " " + value);
    }
    Subscription _add, _remove, _replace, _reset, _count;
};

} // namespace

TEST(ReactiveDictionary, AddReplaceRemoveAndResetEvents) {
    ReactiveDictionary<Machine, int> levels;
    DictionaryLog log(levels);

    levels.Set(Machine::Tractor, 0);
    levels.Set(Machine::Tractor, 1);
    levels.Add(Machine::Harvester, 3);
    levels.Set(Machine::Harvester, 3);
    EXPECT_TRUE(levels.Remove(Machine::Tractor));
    levels.Clear();

    // A count line follows each add, remove and reset, but not a replace. Setting 3 over 3 still
    // reports 3>3, and Clear gives one reset instead of a remove per key.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"add 0 0", "count 1", "replace 0 0>1", "add 10 3", "count 2",
                                        "replace 10 3>3", "remove 0 1", "count 1", "reset", "count 0"}));
}

TEST(ReactiveDictionary, ReplaceHandlerReadsTheNewValueFromTheMap) {
    ReactiveDictionary<Machine, int> levels{{Machine::Tractor, 1}};
    int seen = -1;
    Subscription s = levels.ObserveReplace().Subscribe([&](const auto& e) { seen = levels.At(e.Key); });
    // The new value is stored before the handler runs, so At returns 2 here and not 1.
    levels.Set(Machine::Tractor, 2);
    EXPECT_EQ(seen, 2);
}

TEST(ReactiveDictionary, LookupsAndAscendingIteration) {
    // Harvester is listed first, yet iteration yields 0 and then 10: the key decides the order,
    // not insertion.
    ReactiveDictionary<Machine, int> levels{{Machine::Harvester, 4}, {Machine::Tractor, 2}};
    EXPECT_EQ(levels.Count(), 2);
    EXPECT_TRUE(levels.ContainsKey(Machine::Tractor));
    ASSERT_NE(levels.Find(Machine::Harvester), nullptr);
    EXPECT_EQ(*levels.Find(Machine::Harvester), 4);
    int value = 0;
    EXPECT_TRUE(levels.TryGetValue(Machine::Tractor, value));
    EXPECT_EQ(value, 2);

    std::vector<int> keys;
    for (const auto& [key, level] : levels)
        keys.push_back(static_cast<int>(key));
    EXPECT_EQ(keys, (std::vector<int>{0, 10}));

    levels.Remove(Machine::Tractor);
    EXPECT_EQ(levels.Find(Machine::Tractor), nullptr);
    // 99 is a marker that shows a failed lookup leaves the output argument untouched.
    value = 99;
    EXPECT_FALSE(levels.TryGetValue(Machine::Tractor, value));
    EXPECT_EQ(value, 99);
    EXPECT_THROW(levels.At(Machine::Tractor), std::out_of_range);
}

TEST(ReactiveDictionary, RejectedChangesRaiseNothing) {
    ReactiveDictionary<Machine, int> levels{{Machine::Tractor, 1}};
    DictionaryLog log(levels);
    EXPECT_THROW(levels.Add(Machine::Tractor, 5), std::invalid_argument);
    EXPECT_FALSE(levels.Remove(Machine::Harvester));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(levels.At(Machine::Tractor), 1);
}
