// engine/base/Scratch: a working list borrowed from a kept spare for one call and handed back after,
// so a call made every frame reuses its capacity instead of allocating. A nested call finds the spare
// already taken and works on a fresh list of its own, so reentrant callers stay correct.
#pragma once

#include <utility>
#include <vector>

namespace engine {

template <class T>
class ScratchList {
public:
    explicit ScratchList(std::vector<T>& spare) : _spare(spare), _list(std::move(spare)) {
        spare.clear();
        _list.clear();
    }
    ~ScratchList() {
        _list.clear();
        if (_list.capacity() > _spare.capacity())
            _spare = std::move(_list);
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& operator*() { return _list; }
    std::vector<T>* operator->() { return &_list; }

private:
    std::vector<T>& _spare;
    std::vector<T> _list;
};

} // namespace engine
