// engine/reactive/ReactiveDictionary: a key-to-value map that announces its changes.
// Events: add (key, value), remove (key, value), replace (key, old, new), reset (cleared) and count changed,
// each raised after the map has changed. Iteration is in ascending key order. Owners keep the
// `ReactiveDictionary` private and hand out `ReadOnlyReactiveDictionary`. Event streams deliver only later
// changes. Main thread only, any loop phase.
#pragma once

#include "engine/reactive/Event.h"

#include <initializer_list>
#include <map>
#include <stdexcept>
#include <utility>

namespace engine {

template <class K, class V>
struct DictionaryAddEvent {
    K Key;
    V Value;
};

template <class K, class V>
struct DictionaryRemoveEvent {
    K Key;
    V Value;
};

template <class K, class V>
struct DictionaryReplaceEvent {
    K Key;
    V OldValue;
    V NewValue;
};

template <class K, class V>
class ReadOnlyReactiveDictionary {
public:
    using Map = std::map<K, V>;
    using const_iterator = typename Map::const_iterator;

    ReadOnlyReactiveDictionary(const ReadOnlyReactiveDictionary&) = delete;
    ReadOnlyReactiveDictionary& operator=(const ReadOnlyReactiveDictionary&) = delete;

    int Count() const { return static_cast<int>(_map.size()); }
    bool ContainsKey(const K& key) const { return _map.find(key) != _map.end(); }
    // The value stored under `key`, or null; the pointer lives until the entry is removed.
    const V* Find(const K& key) const {
        auto it = _map.find(key);
        return it == _map.end() ? nullptr : &it->second;
    }
    bool TryGetValue(const K& key, V& value) const {
        const V* found = Find(key);
        if (found)
            value = *found;
        return found != nullptr;
    }
    // Throws std::out_of_range when the key is absent.
    const V& At(const K& key) const {
        const V* found = Find(key);
        if (!found)
            throw std::out_of_range("dictionary has no such key");
        return *found;
    }
    const Map& Entries() const { return _map; }
    const_iterator begin() const { return _map.begin(); }
    const_iterator end() const { return _map.end(); }

    const EventStream<const DictionaryAddEvent<K, V>&>& ObserveAdd() const { return _add; }
    const EventStream<const DictionaryRemoveEvent<K, V>&>& ObserveRemove() const { return _remove; }
    const EventStream<const DictionaryReplaceEvent<K, V>&>& ObserveReplace() const { return _replace; }
    const EventStream<>& ObserveReset() const { return _reset; }
    const EventStream<int>& ObserveCountChanged() const { return _countChanged; }

protected:
    ReadOnlyReactiveDictionary() = default;
    explicit ReadOnlyReactiveDictionary(Map map) : _map(std::move(map)) {}
    ~ReadOnlyReactiveDictionary() = default;

    Map _map;
    Event<const DictionaryAddEvent<K, V>&> _add;
    Event<const DictionaryRemoveEvent<K, V>&> _remove;
    Event<const DictionaryReplaceEvent<K, V>&> _replace;
    Event<> _reset;
    Event<int> _countChanged;
};

template <class K, class V>
class ReactiveDictionary final : public ReadOnlyReactiveDictionary<K, V> {
public:
    using Map = typename ReadOnlyReactiveDictionary<K, V>::Map;

    ReactiveDictionary() = default;
    ReactiveDictionary(std::initializer_list<std::pair<const K, V>> entries)
        : ReadOnlyReactiveDictionary<K, V>(Map(entries)) {}
    explicit ReactiveDictionary(Map entries) : ReadOnlyReactiveDictionary<K, V>(std::move(entries)) {}

    // Adds a new entry; throws std::invalid_argument when the key is already present.
    void Add(const K& key, V value) {
        if (this->ContainsKey(key))
            throw std::invalid_argument("dictionary already has this key");
        Insert(key, std::move(value));
    }

    // Adds the entry, or replaces its value (a replace event even when the values are equal).
    void Set(const K& key, V value) {
        auto it = this->_map.find(key);
        if (it == this->_map.end()) {
            Insert(key, std::move(value));
            return;
        }
        V old = std::exchange(it->second, value);
        this->_replace.Invoke(DictionaryReplaceEvent<K, V>{key, std::move(old), std::move(value)});
    }

    // Removes the entry; false when the key is absent.
    bool Remove(const K& key) {
        auto it = this->_map.find(key);
        if (it == this->_map.end())
            return false;
        DictionaryRemoveEvent<K, V> removed{it->first, std::move(it->second)};
        this->_map.erase(it);
        this->_remove.Invoke(removed);
        this->_countChanged.Invoke(this->Count());
        return true;
    }

    // Empties the map: reset, then count changed if it held anything.
    void Clear() {
        const bool hadEntries = !this->_map.empty();
        this->_map.clear();
        this->_reset.Invoke();
        if (hadEntries)
            this->_countChanged.Invoke(0);
    }

private:
    void Insert(const K& key, V value) {
        this->_map.emplace(key, value);
        this->_add.Invoke(DictionaryAddEvent<K, V>{key, std::move(value)});
        this->_countChanged.Invoke(this->Count());
    }
};

} // namespace engine
