/*
 * Cancels sources and watches the tokens linked to them. A linked token is cancelled with either
 * of its inputs, whether that happened before the link or comes after it, and then runs its own
 * callbacks. The source does not keep a linked token alive.
 */
#include "engine/base/Cancellation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(Cancellation, ALinkedTokenFollowsEitherInputAtOnceOrLater) {
    struct Case {
        const char* name;
        bool firstCancelledBefore, secondCancelledBefore, cancelFirstAfter;
        bool expected;
    };
    const Case cases[] = {
        {"neither", false, false, false, false},
        {"first already", true, false, false, true},
        {"second already", false, true, false, true},
        {"first afterwards", false, false, true, true},
    };
    for (const Case& c : cases) {
        CancellationSource a, b;
        if (c.firstCancelledBefore)
            a.Cancel();
        if (c.secondCancelledBefore)
            b.Cancel();
        CancellationToken linked = CancellationToken::Linked(a.Token(), b.Token());
        // Here the link already exists, so the cancellation has to be passed on to it; the earlier
        // cases are seen while linking.
        if (c.cancelFirstAfter)
            a.Cancel();
        EXPECT_EQ(linked.IsCancellationRequested(), c.expected) << c.name;
    }
}

TEST(Cancellation, CallbacksAndLinksRunInRegistrationOrder) {
    CancellationSource source;
    std::vector<std::string> order;
    source.Token().Register([&] { order.push_back("first"); });
    // The second input is an empty token, so this link follows the source alone. It takes its
    // place in the source's order now, which puts its callbacks between the first and the last.
    CancellationToken linked = CancellationToken::Linked(source.Token(), {});
    linked.Register([&] { order.push_back("linked"); });
    source.Token().Register([&] { order.push_back("last"); });
    source.Cancel();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "linked", "last"}));
}

TEST(Cancellation, ADroppedLinkedTokenIsNeitherKeptNorCancelled) {
    CancellationSource source;
    int ran = 0;
    {
        CancellationToken linked = CancellationToken::Linked(source.Token(), {});
        linked.Register([&] { ++ran; });
    }
    source.Cancel();
    EXPECT_EQ(ran, 0) << "nothing held the linked token, so its callback went with it";
}
