/*
 * Checks an observable value and the handles that keep its handlers connected. Subscribing
 * delivers the current value at once, and later a handler runs when Set stores a different value,
 * so expected call counts include that first delivery. The later tests change the handler list,
 * the value or the property itself from inside a notification, which the delivery loop has to
 * survive. Handlers capture locals by reference, so a handle that a handler disposes is declared
 * before the subscription that uses it.
 */
#include "engine/reactive/ReactiveProperty.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::LogLevel;
using engine::ReactiveProperty;
using engine::ReadOnlyReactiveProperty;
using engine::Subscription;
using testing_support::LogCapture;

namespace {

// Asks whether Set can be called from outside the type. The next concept asks the same of
// SetValue, so a publishing method inherited from the base cannot slip through under another name.
template <class P>
concept Settable = requires(P& p) {
    p.Set(1);
};
template <class P>
concept SettableThroughBase = requires(P& p) {
    p.SetValue(1);
};

static_assert(Settable<ReactiveProperty<int>>);
static_assert(!Settable<ReadOnlyReactiveProperty<int>>, "the read-only view must not publish");
static_assert(!SettableThroughBase<ReadOnlyReactiveProperty<int>>);
// A copy would leave two handles for one connection, so ownership can be moved but not duplicated.
static_assert(!std::is_copy_constructible_v<Subscription>);
static_assert(std::is_base_of_v<engine::IDisposable, Subscription>);

// Owns a property privately and hands out the read-only view, as game classes do.
class Wallet {
public:
    const ReadOnlyReactiveProperty<int>& Money() const { return _money; }
    // Earn(0) sets the value it already has, so subscribers hear nothing.
    void Earn(int amount) { _money.Set(_money.Value() + amount); }

private:
    ReactiveProperty<int> _money{100};
};

} // namespace

TEST(ReactiveProperty, NewSubscriberReceivesTheCurrentValueAtOnce) {
    ReactiveProperty<int> property(7);
    std::vector<int> seen;
    Subscription s = property.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<int>{7});
}

TEST(ReactiveProperty, DefaultValueIsValueInitialised) {
    // No initial value is given, so a pointer must start as null and not as an indeterminate
    // value.
    ReactiveProperty<int*> pointer;
    ReactiveProperty<std::string> text;
    EXPECT_EQ(pointer.Value(), nullptr);
    EXPECT_EQ(text.Value(), "");
}

TEST(ReactiveProperty, NotifiesChangesOnlyAndInSubscriptionOrder) {
    ReactiveProperty<int> property(1);
    std::vector<std::string> seen;
    Subscription a = property.Subscribe([&](int v) { seen.push_back("a" + std::to_string(v)); });
    Subscription b = property.Subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
    // Drops the first deliveries, a1 and b1, so that what follows holds change notifications
    // alone.
    seen.clear();

    property.Set(1);
    EXPECT_TRUE(seen.empty()) << "an equal value must notify nobody";
    property.Set(2);
    property.Set(2);
    property.Set(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a2", "b2", "a3", "b3"}));
    EXPECT_EQ(property.Value(), 3);
}

TEST(ReactiveProperty, ReadOnlyViewFollowsTheOwner) {
    Wallet wallet;
    std::vector<int> seen;
    Subscription s = wallet.Money().Subscribe([&](int v) { seen.push_back(v); });
    wallet.Earn(5);
    wallet.Earn(0);
    EXPECT_EQ(wallet.Money().Value(), 105);
    // 100 is the first delivery and 105 comes from Earn(5). Earn(0) adds no third entry.
    EXPECT_EQ(seen, (std::vector<int>{100, 105}));
}

TEST(Subscription, DisposeDisconnectsAndIsIdempotent) {
    ReactiveProperty<int> property;
    int calls = 0;
    Subscription s = property.Subscribe([&](int) { ++calls; });
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(property.SubscriberCount(), 1);
    s.Dispose();
    s.Dispose();
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(property.SubscriberCount(), 0);
    property.Set(4);
    // The one call is the first delivery. Set(4) came after Dispose and reached nobody.
    EXPECT_EQ(calls, 1);
}

TEST(Subscription, DestructionDisconnectsAndMoveKeepsTheConnection) {
    ReactiveProperty<int> property;
    int calls = 0;
    Subscription outer;
    {
        Subscription inner = property.Subscribe([&](int) { ++calls; });
        // The connection now belongs to outer, so the end of this scope destroys an inactive
        // handle and must not disconnect the handler.
        outer = std::move(inner);
        EXPECT_FALSE(inner.IsActive());
    }
    property.Set(1);
    // One call came from subscribing and one from Set(1), which shows the connection outlived
    // inner.
    EXPECT_EQ(calls, 2);

    Subscription moved(std::move(outer));
    property.Set(2);
    EXPECT_EQ(calls, 3);
    { Subscription gone = std::move(moved); }
    property.Set(3);
    EXPECT_EQ(calls, 3);
}

TEST(Subscription, MoveAssignmentDisposesTheHandleItReplaces) {
    ReactiveProperty<int> property;
    int first = 0, second = 0;
    Subscription s = property.Subscribe([&](int) { ++first; });
    // The right side is evaluated first, so both handlers are connected for a moment before the
    // assignment drops the old one. The second handler then gets its first delivery and Set(1),
    // which makes 2, while the first stays at 1.
    s = property.Subscribe([&](int) { ++second; });
    property.Set(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(property.SubscriberCount(), 1);
}

TEST(Subscription, OutlivingItsObservableIsHarmless) {
    Subscription s;
    {
        ReactiveProperty<int> property;
        s = property.Subscribe([](int) {});
        EXPECT_TRUE(s.IsActive());
    }
    // Destroying the property deactivates the handle, so the Dispose calls below must not reach
    // into the dead object.
    EXPECT_FALSE(s.IsActive());
    s.Dispose();
    s.Dispose();
}

TEST(ReactiveProperty, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    ReactiveProperty<int> property;
    std::vector<int> before, after;
    Subscription a = property.Subscribe([&](int v) { before.push_back(v); });
    Subscription b = property.Subscribe([&](int v) {
        if (v == 2)
            throw std::runtime_error("tile exploded");
    });
    Subscription c = property.Subscribe([&](int v) { after.push_back(v); });

    property.Set(2);
    property.Set(3);
    // The handlers on both sides of the throwing one see 0, 2 and 3. The throw at 2 neither ends
    // the pass nor removes its handler.
    EXPECT_EQ(before, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(after, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(log.Count(LogLevel::Error, "tile exploded"), 1);
}

TEST(ReactiveProperty, HandlerThrowingOnItsFirstDeliveryStaysSubscribed) {
    LogCapture log;
    ReactiveProperty<int> property(1);
    int calls = 0;
    // The throw happens inside Subscribe itself, which must still return a connected handle. An
    // int is thrown, so catching std::exception alone would not be enough.
    Subscription s = property.Subscribe([&](int v) {
        ++calls;
        if (v == 1)
            throw 42;
    });
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    property.Set(2);
    EXPECT_EQ(calls, 2);
}

TEST(ReactiveProperty, HandlerMayDisposeItselfDuringNotification) {
    ReactiveProperty<int> property;
    std::vector<std::string> seen;
    Subscription self;
    Subscription first = property.Subscribe([&](int v) { seen.push_back("first" + std::to_string(v)); });
    // The first delivery, with value 0, runs before the returned handle is assigned to self. The
    // test for 1 delays the Dispose until self holds the connection.
    self = property.Subscribe([&](int v) {
        seen.push_back("self" + std::to_string(v));
        if (v == 1)
            self.Dispose();
    });
    Subscription last = property.Subscribe([&](int v) { seen.push_back("last" + std::to_string(v)); });
    seen.clear();

    property.Set(1);
    property.Set(2);
    // self1 is recorded before the handler disposes itself, and last1 shows that the removal did
    // not make the loop skip the next handler.
    EXPECT_EQ(seen, (std::vector<std::string>{"first1", "self1", "last1", "first2", "last2"}));
    EXPECT_EQ(property.SubscriberCount(), 2);
}

TEST(ReactiveProperty, DisposingALaterHandlerDuringNotificationSkipsIt) {
    ReactiveProperty<int> property;
    int laterCalls = 0;
    Subscription later;
    // This handler was subscribed first, so in the pass for 1 it disposes the other before that
    // one's turn comes.
    Subscription killer = property.Subscribe([&](int v) {
        if (v == 1)
            later.Dispose();
    });
    later = property.Subscribe([&](int) { ++laterCalls; });
    property.Set(1);
    property.Set(2);
    EXPECT_EQ(laterCalls, 1) << "only its own first delivery";
}

TEST(ReactiveProperty, HandlerSubscribedDuringNotificationWaitsForTheNextChange) {
    ReactiveProperty<int> property;
    std::vector<int> lateSeen;
    Subscription late;
    Subscription adder = property.Subscribe([&](int v) {
        // The new handler receives 1 from its own Subscribe call. If the pass already running for
        // 1 reached it too, lateSeen would hold 1 twice.
        if (v == 1)
            late = property.Subscribe([&](int x) { lateSeen.push_back(x); });
    });
    property.Set(1);
    EXPECT_EQ(lateSeen, std::vector<int>{1}) << "its own first delivery only";
    property.Set(2);
    EXPECT_EQ(lateSeen, (std::vector<int>{1, 2}));
}

TEST(ReactiveProperty, SettingAgainInsideAHandlerLeavesEveryoneOnTheNewestValue) {
    ReactiveProperty<int> property;
    std::vector<int> seen;
    // Set(50) runs this handler, which calls Set(10) while the outer pass is unfinished. The
    // nested call stops there because 10 is not above 10.
    Subscription clamp = property.Subscribe([&](int v) {
        if (v > 10)
            property.Set(10);
    });
    Subscription watcher = property.Subscribe([&](int v) { seen.push_back(v); });
    seen.clear();
    property.Set(50);
    EXPECT_EQ(property.Value(), 10);
    ASSERT_FALSE(seen.empty());
    // Only the last value is checked: whether 50 is seen on the way is left open, but it must not
    // arrive after 10.
    EXPECT_EQ(seen.back(), 10);
}

TEST(ReactiveProperty, HandlerMayDestroyThePropertyThatNotifiesIt) {
    auto property = std::make_unique<ReactiveProperty<int>>(0);
    int laterCalls = 0;
    // reset destroys the property while its own Set is still on the call stack, so the loop must
    // not touch members or later handlers afterwards. The single later call is the first delivery
    // of 0.
    Subscription destroyer = property->Subscribe([&](int v) {
        if (v == 1)
            property.reset();
    });
    Subscription later = property->Subscribe([&](int) { ++laterCalls; });
    property->Set(1);
    EXPECT_EQ(property, nullptr);
    EXPECT_EQ(laterCalls, 1) << "no handler runs once the property is gone";
    EXPECT_FALSE(destroyer.IsActive());
    EXPECT_FALSE(later.IsActive());
}

TEST(ReactiveProperty, DroppingAHandlerThatOwnsAnotherSubscriptionIsSafe) {
    // A handler's captures can own subscriptions to the same property; destroying the handler then
    // disconnects those while the handler list is being tidied.
    ReactiveProperty<int> property;
    int innerCalls = 0;
    auto inner = std::make_shared<Subscription>(property.Subscribe([&](int) { ++innerCalls; }));
    Subscription outer = property.Subscribe([owned = inner](int) {});
    // The copy captured in the outer handler now keeps the inner subscription alive, so dropping
    // that handler disconnects both.
    inner.reset();

    outer.Dispose();
    EXPECT_EQ(property.SubscriberCount(), 0);
    property.Set(1);
    EXPECT_EQ(innerCalls, 1);

    // Same again, but dropped from inside a notification.
    auto inner2 = std::make_shared<Subscription>(property.Subscribe([&](int) { ++innerCalls; }));
    Subscription self;
    self = property.Subscribe([&self, owned = inner2](int v) {
        if (v == 2)
            self.Dispose();
    });
    inner2.reset();
    property.Set(2);
    EXPECT_EQ(property.SubscriberCount(), 0);
    property.Set(3);
    // The first half made 1 call. The second inner handler adds one on subscribing, with value 1,
    // and one for Set(2), where it runs before self disposes. Set(3) finds nobody.
    EXPECT_EQ(innerCalls, 3);
}
