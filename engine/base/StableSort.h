// engine/base/StableSort: a stable sort that never allocates, for the short, mostly sorted lists a
// frame sorts (hits under a pointer, a step's physics events, canvases). std::stable_sort takes a
// heap buffer on every call; an insertion sort needs none and is linear on a sorted list.
// Quadratic in the worst case: not for long lists in random order.
#pragma once

#include <iterator>
#include <utility>

namespace engine {

template <class It, class Less>
void StableSort(It first, It last, Less less) {
    if (first == last)
        return;
    for (It i = std::next(first); i != last; ++i) {
        if (!less(*i, *std::prev(i)))
            continue;
        auto value = std::move(*i);
        It j = i;
        do {
            *j = std::move(*std::prev(j));
            --j;
        } while (j != first && less(value, *std::prev(j)));
        *j = std::move(value);
    }
}

} // namespace engine
