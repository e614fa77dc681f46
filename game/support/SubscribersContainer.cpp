#include "game/support/SubscribersContainer.h"

namespace furrow {

SubscribersContainer::List& SubscribersContainer::ListOf(Key key) {
    key = Resolve(key);
    for (auto& [owner, list] : _subscribeMap)
        if (owner == key)
            return list;
    _subscribeMap.emplace_back(key, List{});
    return _subscribeMap.back().second;
}

void SubscribersContainer::FreeSubscribers(Key key) {
    key = Resolve(key);
    for (auto& [owner, list] : _subscribeMap) {
        if (owner != key)
            continue;
        // Moved out first: a handler may subscribe again under this key while we dispose.
        List handles = std::move(list);
        list.clear();
        for (engine::Subscription& handle : handles)
            handle.Dispose();
        // The list's room is kept for the next subscriptions (owners subscribe again on every enable);
        // found again, as a handler may have added an owner meanwhile.
        handles.clear();
        for (auto& [again, kept] : _subscribeMap)
            if (again == key && kept.empty()) {
                kept.swap(handles);
                break;
            }
        return;
    }
}

void SubscribersContainer::FreeAllSubscribers() {
    auto all = std::move(_subscribeMap);
    _subscribeMap.clear();
    for (auto& entry : all)
        for (engine::Subscription& handle : entry.second)
            handle.Dispose();
    // Nothing subscribed meanwhile: the owners keep their emptied lists' room for the next subscriptions.
    if (_subscribeMap.empty()) {
        for (auto& entry : all)
            entry.second.clear();
        _subscribeMap = std::move(all);
    }
}

bool SubscribersContainer::IsEmpty() const {
    for (const auto& entry : _subscribeMap)
        if (!entry.second.empty())
            return false;
    return true;
}

} // namespace furrow
