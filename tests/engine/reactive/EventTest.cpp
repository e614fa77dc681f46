/*
 * Tests events that hand their arguments straight to subscribed handlers and keep no current
 * value. The cases subscribe lambdas that record what they receive, raise the event, and compare
 * the record. They cover call order, handlers that throw, and handlers that subscribe, dispose or
 * raise again while a call is under way.
 */
#include "engine/reactive/Event.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::Event;
using engine::EventStream;
using engine::LogLevel;
using engine::Subscription;
using testing_support::LogCapture;

namespace {

// Satisfied when the call compiles; nothing is run. It lets the asserts below check at build time
// that raising is possible on Event but not on EventStream.
template <class E>
concept Invokable = requires(E& e) {
    e.Invoke(1, std::string());
};
static_assert(Invokable<Event<int, std::string>>);
static_assert(!Invokable<EventStream<int, std::string>>, "the subscribing side must not raise");

} // namespace

TEST(Event, CallsEveryHandlerInOrderWithTheArguments) {
    Event<int, std::string> event;
    std::vector<std::string> seen;
    Subscription a =
        event.Subscribe([&](int n, std::string s) { seen.push_back("a" + s + std::to_string(n)); });
    Subscription b =
        event.Subscribe([&](int n, std::string s) { seen.push_back("b" + s + std::to_string(n)); });
    EXPECT_TRUE(seen.empty()) << "an event has no current value to deliver";
    event.Invoke(1, "x");
    event.Invoke(2, "y");
    EXPECT_EQ(seen, (std::vector<std::string>{"ax1", "bx1", "ay2", "by2"}));
}

TEST(Event, LateSubscriberSeesOnlyLaterEvents) {
    Event<int> event;
    event.Invoke(1);
    std::vector<int> seen;
    Subscription s = event.Subscribe([&](int n) { seen.push_back(n); });
    event.Invoke(2);
    EXPECT_EQ(seen, std::vector<int>{2});
}

TEST(Event, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    Event<> event;
    int calls = 0;
    Subscription a = event.Subscribe([&] { ++calls; });
    Subscription b = event.Subscribe([] { throw std::logic_error("bad handler"); });
    Subscription c = event.Subscribe([&] { ++calls; });
    event.Invoke();
    event.Invoke();
    // Two healthy handlers times two calls; the one that throws sits between them and must not cut
    // off the last.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(log.Count(LogLevel::Error, "bad handler"), 2);
}

// The first handler disposes itself and the second before the second's turn, so even the running
// call skips it and calls stays at 1.
TEST(Event, HandlerMayDisposeEveryHandlerDuringTheCall) {
    Event<> event;
    std::vector<Subscription> handles;
    int calls = 0;
    handles.push_back(event.Subscribe([&] {
        ++calls;
        for (Subscription& h : handles)
            h.Dispose();
    }));
    handles.push_back(event.Subscribe([&] { ++calls; }));
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0);
}

TEST(Event, InvokingFromInsideAHandlerReachesHandlersAddedMeanwhile) {
    Event<int> event;
    std::vector<std::string> seen;
    Subscription late;
    Subscription first = event.Subscribe([&](int n) {
        seen.push_back("first" + std::to_string(n));
        // Without this guard the nested Invoke would recurse for ever.
        if (n == 1) {
            late = event.Subscribe([&](int m) { seen.push_back("late" + std::to_string(m)); });
            event.Invoke(2);
        }
    });
    event.Invoke(1);
    // The nested call reaches the new handler, giving late2, but the outer call doesn't: there is
    // no late1.
    EXPECT_EQ(seen, (std::vector<std::string>{"first1", "first2", "late2"}));
}
