/*
 * Tests a list that reports its changes as events. A log helper turns the add, remove, replace,
 * reset and count events into lines of text, so a test can compare both content and order in a
 * single check. The cases cover the event sequence, searching, rejected changes, clearing an empty
 * list, and an observer that edits the list while being notified.
 */
#include "engine/reactive/ReactiveCollection.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::ReactiveCollection;
using engine::ReadOnlyReactiveCollection;
using engine::Subscription;

namespace {

// Checks at build time that Add is reachable on the full collection and absent from the read-only
// one.
template <class C>
concept Mutable = requires(C& c) {
    c.Add(1);
};
static_assert(Mutable<ReactiveCollection<int>>);
static_assert(!Mutable<ReadOnlyReactiveCollection<int>>);

// Writes every event of a collection as one line, so a test compares the whole story at once.
class CollectionLog {
public:
    // The handlers capture this, so a log must stay where it was built. Subscribing delivers no
    // current count, so the log starts empty even for a filled list.
    explicit CollectionLog(const ReadOnlyReactiveCollection<std::string>& c)
        : _add(c.ObserveAdd().Subscribe([this](const auto& e) { Write("add", e.Index, e.Value); })),
          _remove(c.ObserveRemove().Subscribe([this](const auto& e) { Write("remove", e.Index, e.Value); })),
          _replace(c.ObserveReplace().Subscribe(
              [this](const auto& e) { Write("replace", e.Index, e.OldValue + ">" + e.NewValue); })),
          _reset(c.ObserveReset().Subscribe([this] { lines.push_back("reset"); })),
          _count(c.ObserveCountChanged().Subscribe(
              [this](int n) { lines.push_back("count " + std::to_string(n)); })) {}

    // Declared ahead of the subscriptions, so it is built before a handler can write to it and
    // destroyed after they are gone.
    std::vector<std::string> lines;

private:
    void Write(const char* kind, int index, const std::string& value) {
        lines.push_back(std::string(kind) + " " + std::to_string(index) + " " + value);
    }
    Subscription _add, _remove, _replace, _reset, _count;
};

// Takes the read-only base, so the content is read through the interface that observers get.
std::vector<std::string> Items(const ReadOnlyReactiveCollection<std::string>& c) {
    return c.Items();
}

} // namespace

TEST(ReactiveCollection, RaisesEachChangeAfterApplyingIt) {
    ReactiveCollection<std::string> list;
    CollectionLog log(list);
    std::vector<std::string> contentSeenOnAdd;
    // Reads the list from inside the handler, which shows that the new element is already in place
    // when the event is raised.
    Subscription peek = list.ObserveAdd().Subscribe([&](const auto&) { contentSeenOnAdd = list.Items(); });

    list.Add("wheat");
    EXPECT_EQ(contentSeenOnAdd, std::vector<std::string>{"wheat"});
    list.Add("corn");
    list.Insert(0, "egg");
    // The list is egg, wheat, corn by now, so index 2 replaces corn. The count stays 3 and no
    // count line follows.
    list.Set(2, "milk");
    list.RemoveAt(1);
    EXPECT_TRUE(list.Remove("egg"));
    list.Clear();

    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"add 0 wheat", "count 1", "add 1 corn", "count 2", "add 0 egg",
                                        "count 3", "replace 2 corn>milk", "remove 1 wheat", "count 2",
                                        "remove 0 egg", "count 1", "reset", "count 0"}));
    EXPECT_EQ(list.Count(), 0);
}

TEST(ReactiveCollection, IndexAccessAndSearch) {
    ReactiveCollection<std::string> list{"wheat", "corn", "wheat"};
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1], "corn");
    EXPECT_EQ(list.At(2), "wheat");
    EXPECT_EQ(list.IndexOf("wheat"), 0);
    EXPECT_EQ(list.IndexOf("egg"), -1);
    EXPECT_TRUE(list.Contains("corn"));
    list.Remove("wheat");
    EXPECT_EQ(Items(list), (std::vector<std::string>{"corn", "wheat"}))
        << "only the first equal element goes";
}

TEST(ReactiveCollection, RejectedChangesRaiseNothing) {
    ReactiveCollection<std::string> list{"a"};
    CollectionLog log(list);
    EXPECT_FALSE(list.Remove("b"));
    // With one element, 1 is the first index past the end.
    EXPECT_THROW(list.RemoveAt(1), std::out_of_range);
    EXPECT_THROW(list.RemoveAt(-1), std::out_of_range);
    EXPECT_THROW(list.Insert(2, "x"), std::out_of_range);
    EXPECT_THROW(list.Set(1, "x"), std::out_of_range);
    EXPECT_THROW(list.At(5), std::out_of_range);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Items(list), std::vector<std::string>{"a"});
}

// The reset is raised even with nothing to clear, but the count was 0 and stays 0.
TEST(ReactiveCollection, ClearingAnEmptyListResetsWithoutACountChange) {
    ReactiveCollection<std::string> list;
    CollectionLog log(list);
    list.Clear();
    EXPECT_EQ(log.lines, std::vector<std::string>{"reset"});
}

TEST(ReactiveCollection, CountObserverMayChangeTheListAgain) {
    ReactiveCollection<int> list;
    std::vector<int> counts;
    Subscription s = list.ObserveCountChanged().Subscribe([&](int n) {
        counts.push_back(n);
        // Adding 2 brings the count to 3, so the handler removes the front element and is notified
        // again with 2, which ends the nesting. Adding 3 repeats this, leaving 2 and 3 in the
        // list.
        if (n > 2)
            list.RemoveAt(0);
    });
    for (int i = 0; i < 4; ++i)
        list.Add(i);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 2, 3, 2}));
    EXPECT_EQ(list.Items(), (std::vector<int>{2, 3}));
}
