// engine/base/SlotMap: values in reusable slots, reached by handles that go stale when their value is
// erased. A handle is the slot's index and the generation the slot was in when it was issued; erasing
// frees the slot and the next insert reuses it one generation on, so an old handle is refused instead of
// reaching the new value. A slot whose generation cannot grow any more is retired rather than reused.
// Slots are recycled, not rebuilt: an insert into a freed slot hands back the value erase left there,
// so buffers it owns are reused; the owner sets up the rest. Once Reserve covers the slots in use,
// inserting and erasing never allocate.
#pragma once

#include "engine/base/SlotHandle.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

template <class T, class Handle = SlotHandle<T>>
class SlotMap {
    using Generation = decltype(Handle::generation);
    struct Slot {
        T value{};
        Generation generation = 0;
        bool live = false;
    };

public:
    template <class Value>
    struct Entry {
        Handle handle;
        Value& value;
    };

    // Over live slots in index order. Erasing during the walk is fine (an erased slot not yet reached
    // is skipped). A value inserted during it may or may not be visited, and moves the others when the
    // slots have to grow.
    template <class Map, class Value>
    class Walk {
    public:
        Walk(Map* map, uint32_t index) : _map(map), _index(index) { Skip(); }
        Entry<Value> operator*() const { return {_map->HandleAt(_index), _map->_slots[_index].value}; }
        Walk& operator++() {
            ++_index;
            Skip();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return _index >= _map->_slots.size(); }

    private:
        void Skip() {
            while (_index < _map->_slots.size() && !_map->_slots[_index].live)
                ++_index;
        }
        Map* _map;
        uint32_t _index;
    };

    // Room for `count` slots, so that many live values never make an insert allocate.
    void Reserve(size_t count) {
        _slots.reserve(count);
        _free.reserve(_slots.capacity());
    }

    // A freed slot if there is one (its value as erase left it), else a new one with a default value.
    Handle Insert() {
        uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<uint32_t>(_slots.size());
            _slots.emplace_back();
            // Every slot can be freed at once, so erase never has to allocate.
            if (_free.capacity() < _slots.capacity())
                _free.reserve(_slots.capacity());
        }
        Slot& slot = _slots[index];
        ++slot.generation;
        slot.live = true;
        ++_live;
        return {index, slot.generation};
    }
    Handle Insert(T value) {
        const Handle handle = Insert();
        _slots[handle.index].value = std::move(value);
        return handle;
    }

    // Frees the slot for reuse; false, doing nothing, for a stale or empty handle. The value stays in
    // the slot until an insert takes it back.
    bool Erase(Handle handle) {
        if (!Contains(handle))
            return false;
        Slot& slot = _slots[handle.index];
        slot.live = false;
        --_live;
        if (slot.generation != std::numeric_limits<Generation>::max())
            _free.push_back(handle.index);
        return true;
    }

    bool Contains(Handle handle) const {
        return handle.index < _slots.size() && _slots[handle.index].live &&
               _slots[handle.index].generation == handle.generation;
    }
    // Null for a stale or empty handle.
    T* Find(Handle handle) { return Contains(handle) ? &_slots[handle.index].value : nullptr; }
    const T* Find(Handle handle) const { return Contains(handle) ? &_slots[handle.index].value : nullptr; }

    // Live values.
    size_t Size() const { return _live; }
    bool Empty() const { return _live == 0; }

    // By slot index, for owners that keep indices of their own (a tree's leaves, a user index): every
    // slot ever made, live or freed, below SlotCount.
    uint32_t SlotCount() const { return static_cast<uint32_t>(_slots.size()); }
    bool IsLive(uint32_t index) const { return index < _slots.size() && _slots[index].live; }
    T& AtIndex(uint32_t index) { return _slots[index].value; }
    const T& AtIndex(uint32_t index) const { return _slots[index].value; }
    // The handle the slot was last issued under.
    Handle HandleAt(uint32_t index) const { return {index, _slots[index].generation}; }

    Walk<SlotMap, T> begin() { return {this, 0}; }
    Walk<const SlotMap, const T> begin() const { return {this, 0}; }
    std::default_sentinel_t end() const { return {}; }

private:
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    size_t _live = 0;
};

} // namespace engine
