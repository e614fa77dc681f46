/*
 * Checks how the container groups subscriptions under keys and ends them: one key at a time, all
 * at once, or when it is destroyed. A subscription made without a key goes under the container's
 * own. Counters tell whether a handler is still connected, and they include the call a
 * ReactiveProperty makes on subscribing, so a property's handler starts at one, not zero.
 */
#include "game/support/SubscribersContainer.h"

#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <vector>

using engine::ReactiveCollection;
using engine::ReactiveProperty;
using furrow::SubscribersContainer;

TEST(SubscribersContainer, ObservableValueDeliversItsCurrentValueAtOnce) {
    ReactiveProperty<int> money(7);
    SubscribersContainer container;
    std::vector<int> seen;
    container.Subscribe(money, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<int>{7});
    money.Set(9);
    EXPECT_EQ(seen, (std::vector<int>{7, 9}));
}

TEST(SubscribersContainer, EventStreamsDeliverOnlyLaterEvents) {
    ReactiveCollection<int> items{1, 2};
    SubscribersContainer container;
    std::vector<int> counts;
    container.Subscribe(items.ObserveCountChanged(), [&](int n) { counts.push_back(n); });
    EXPECT_TRUE(counts.empty());
    items.Add(3);
    EXPECT_EQ(counts, std::vector<int>{3});
}

TEST(SubscribersContainer, FreeingOneKeyLeavesTheOthers) {
    ReactiveProperty<int> fieldA, fieldB;
    SubscribersContainer container;
    int a = 0, b = 0, own = 0;
    // Keys are told apart by address. Both hold 0, so the values play no part.
    const int keyA = 0, keyB = 0;
    container.Subscribe(
        fieldA, [&](int) { ++a; }, &keyA);
    container.Subscribe(
        fieldB, [&](int) { ++b; }, &keyB);
    container.Subscribe(fieldB, [&](int) { ++own; });

    container.FreeSubscribers(&keyA);
    // Freeing a key a second time must change nothing.
    container.FreeSubscribers(&keyA);
    fieldA.Set(1);
    fieldB.Set(1);
    // Only the call made on subscribing reached a, while b and own also got Set(1).
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(own, 2);
    EXPECT_FALSE(container.IsEmpty());

    container.FreeSubscribers(); // the container's own key
    fieldB.Set(2);
    EXPECT_EQ(own, 2);
    EXPECT_EQ(b, 3);

    container.FreeSubscribers(&keyB);
    EXPECT_TRUE(container.IsEmpty()) << "keys with empty lists count as empty";
    const int unknown = 0;
    container.FreeSubscribers(&unknown);
    EXPECT_TRUE(container.IsEmpty());
}

TEST(SubscribersContainer, FreedKeyCanBeUsedAgain) {
    ReactiveProperty<int> field;
    SubscribersContainer container;
    const int key = 0;
    int calls = 0;
    container.Subscribe(
        field, [&](int) { ++calls; }, &key);
    container.FreeSubscribers(&key);
    container.Subscribe(
        field, [&](int) { ++calls; }, &key);
    field.Set(1);
    // One call for each of the two subscriptions, plus one for Set(1). A survivor of the freed
    // subscription would make it four.
    EXPECT_EQ(calls, 3);
}

TEST(SubscribersContainer, FreeAllDropsEverythingAndDestructionDoesToo) {
    ReactiveProperty<int> value;
    int calls = 0;
    {
        SubscribersContainer container;
        const int key = 0;
        container.Subscribe(
            value, [&](int) { ++calls; }, &key);
        container.Subscribe(value, [&](int) { ++calls; });
        container.FreeAllSubscribers();
        EXPECT_TRUE(container.IsEmpty());
        value.Set(1);
        // Both calls date from subscribing; Set(1) reached no one.
        EXPECT_EQ(calls, 2);

        container.Subscribe(value, [&](int) { ++calls; });
        EXPECT_EQ(value.SubscriberCount(), 1);
    }
    EXPECT_EQ(value.SubscriberCount(), 0);
}

TEST(SubscribersContainer, HandlerMayFreeItsOwnKeyDuringANotification) {
    ReactiveProperty<int> value;
    SubscribersContainer container;
    std::vector<int> seen;
    container.Subscribe(value, [&](int v) {
        seen.push_back(v);
        // The first delivery carries 0, so the handler frees nothing while it is still being
        // subscribed.
        if (v == 1)
            container.FreeSubscribers();
    });
    container.Subscribe(value, [&](int v) { seen.push_back(100 + v); });
    value.Set(1);
    value.Set(2);
    // Subscribing gives 0 and 100. Set(1) records 1, then the handler frees the container's own
    // key, which holds both subscriptions, so 101 never comes even though that notification is
    // under way. Set(2) finds no one.
    EXPECT_EQ(seen, (std::vector<int>{0, 100, 1}));
    EXPECT_TRUE(container.IsEmpty());
}
