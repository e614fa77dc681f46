// engine/reactive/ReactiveCollection: an ordered list that announces its changes.
// Events: add, remove, replace (index and values), reset (cleared) and count changed; each is raised after
// the list has changed, add/remove/reset before count changed. Owners keep the `ReactiveCollection`
// private and hand out `ReadOnlyReactiveCollection`. Event streams deliver only later changes.
// Main thread only, any loop phase.
#pragma once

#include "engine/reactive/Event.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

template <class T>
struct CollectionAddEvent {
    int Index;
    T Value;
};

template <class T>
struct CollectionRemoveEvent {
    int Index;
    T Value;
};

template <class T>
struct CollectionReplaceEvent {
    int Index;
    T OldValue;
    T NewValue;
};

template <class T>
class ReadOnlyReactiveCollection {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    ReadOnlyReactiveCollection(const ReadOnlyReactiveCollection&) = delete;
    ReadOnlyReactiveCollection& operator=(const ReadOnlyReactiveCollection&) = delete;

    int Count() const { return static_cast<int>(_items.size()); }
    bool Empty() const { return _items.empty(); }
    // Unchecked, like a vector's operator[].
    const T& operator[](int index) const { return _items[static_cast<std::size_t>(index)]; }
    // Throws std::out_of_range for a bad index.
    const T& At(int index) const {
        CheckIndex(index, Count());
        return _items[static_cast<std::size_t>(index)];
    }
    // The index of the first element equal to `value`, or -1.
    int IndexOf(const T& value) const {
        auto it = std::find(_items.begin(), _items.end(), value);
        return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }
    const std::vector<T>& Items() const { return _items; }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }

    const EventStream<const CollectionAddEvent<T>&>& ObserveAdd() const { return _add; }
    const EventStream<const CollectionRemoveEvent<T>&>& ObserveRemove() const { return _remove; }
    const EventStream<const CollectionReplaceEvent<T>&>& ObserveReplace() const { return _replace; }
    const EventStream<>& ObserveReset() const { return _reset; }
    const EventStream<int>& ObserveCountChanged() const { return _countChanged; }

protected:
    ReadOnlyReactiveCollection() = default;
    explicit ReadOnlyReactiveCollection(std::vector<T> items) : _items(std::move(items)) {}
    ~ReadOnlyReactiveCollection() = default;

    static void CheckIndex(int index, int limit) {
        if (index < 0 || index >= limit)
            throw std::out_of_range("collection index " + std::to_string(index) + " out of range 0.." +
                                    std::to_string(limit - 1));
    }

    std::vector<T> _items;
    Event<const CollectionAddEvent<T>&> _add;
    Event<const CollectionRemoveEvent<T>&> _remove;
    Event<const CollectionReplaceEvent<T>&> _replace;
    Event<> _reset;
    Event<int> _countChanged;
};

template <class T>
class ReactiveCollection final : public ReadOnlyReactiveCollection<T> {
public:
    ReactiveCollection() = default;
    ReactiveCollection(std::initializer_list<T> items)
        : ReadOnlyReactiveCollection<T>(std::vector<T>(items)) {}
    explicit ReactiveCollection(std::vector<T> items) : ReadOnlyReactiveCollection<T>(std::move(items)) {}

    void Add(T value) { Insert(this->Count(), std::move(value)); }
    // Room for `count` elements without reallocating; raises no event.
    void Reserve(int count) { this->_items.reserve(static_cast<std::size_t>(count < 0 ? 0 : count)); }

    // Throws std::out_of_range unless 0 <= index <= Count().
    void Insert(int index, T value) {
        this->CheckIndex(index, this->Count() + 1);
        this->_items.insert(this->_items.begin() + index, value);
        this->_add.Invoke(CollectionAddEvent<T>{index, std::move(value)});
        this->_countChanged.Invoke(this->Count());
    }

    // Throws std::out_of_range for a bad index.
    void RemoveAt(int index) {
        this->CheckIndex(index, this->Count());
        T removed = std::move(this->_items[static_cast<std::size_t>(index)]);
        this->_items.erase(this->_items.begin() + index);
        this->_remove.Invoke(CollectionRemoveEvent<T>{index, std::move(removed)});
        this->_countChanged.Invoke(this->Count());
    }

    // Removes the first element equal to `value`; false when there is none.
    bool Remove(const T& value) {
        const int index = this->IndexOf(value);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }

    // Replaces one element; the replace event is raised even when the values are equal.
    void Set(int index, T value) {
        this->CheckIndex(index, this->Count());
        T& slot = this->_items[static_cast<std::size_t>(index)];
        T old = std::exchange(slot, value);
        this->_replace.Invoke(CollectionReplaceEvent<T>{index, std::move(old), std::move(value)});
    }

    // Empties the list: reset, then count changed if it held anything.
    void Clear() {
        const bool hadItems = !this->_items.empty();
        this->_items.clear();
        this->_reset.Invoke();
        if (hadItems)
            this->_countChanged.Invoke(0);
    }
};

} // namespace engine
