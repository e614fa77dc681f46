// Owns the subscriptions an object makes, grouped by key, so it can drop them all on deactivation or
// just those of one watched target. A missing key means the container itself.
#pragma once

#include "engine/reactive/Subscription.h"

#include <utility>
#include <vector>

namespace furrow {

class SubscribersContainer {
public:
    using Key = const void*;

    SubscribersContainer() = default;
    ~SubscribersContainer() { FreeAllSubscribers(); }
    SubscribersContainer(const SubscribersContainer&) = delete;
    SubscribersContainer& operator=(const SubscribersContainer&) = delete;

    // Subscribes `handler` to `source` (anything with Subscribe(handler) -> Subscription) and keeps the
    // handle under `key`. Observable values deliver their current value before this returns; event
    // streams deliver only later events.
    template <class Source, class Handler>
    void Subscribe(const Source& source, Handler&& handler, Key key = nullptr) {
        engine::Subscription subscription = source.Subscribe(std::forward<Handler>(handler));
        ListOf(key).push_back(std::move(subscription));
    }

    // Disposes the key's handles in order and empties its list; the key stays known. Unknown keys and
    // repeated calls do nothing. Safe from inside one of the handlers being dropped.
    void FreeSubscribers(Key key = nullptr);
    // Disposes every key's handles in order, then forgets all keys.
    void FreeAllSubscribers();
    // True when no key holds a handle.
    bool IsEmpty() const;

private:
    using List = std::vector<engine::Subscription>;

    Key Resolve(Key key) const { return key ? key : this; }
    List& ListOf(Key key);

    std::vector<std::pair<Key, List>> _subscribeMap; // keys in first-use order
};

} // namespace furrow
