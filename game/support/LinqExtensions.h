// Small sequence helpers the game's code is written with.
#pragma once

#include "game/support/RandomValueGenerator.h"

#include <iterator>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace furrow {

namespace detail {

template <class E>
concept Nullable = requires(const E& e) {
    e == nullptr;
};

template <class Sequence>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<Sequence&>()))>;

// What Max/Min give: the element itself for pointer-like elements (null for none), otherwise an optional.
template <class E>
using Picked = std::conditional_t<Nullable<E>, E, std::optional<E>>;

template <class Sequence, class KeySelector, class Better>
Picked<ElementOf<Sequence>> Pick(const Sequence& sequence, KeySelector&& key, Better better) {
    using E = ElementOf<Sequence>;
    const E* best = nullptr;
    std::optional<std::remove_cvref_t<decltype(key(std::declval<const E&>()))>> bestKey;
    for (const E& element : sequence) {
        if constexpr (Nullable<E>) {
            if (element == nullptr)
                continue;
        }
        auto elementKey = key(element);
        if (!best || better(elementKey, *bestKey)) {
            best = &element;
            bestKey = std::move(elementKey);
        }
    }
    if (!best)
        return Picked<E>{};
    return Picked<E>{*best};
}

} // namespace detail

struct LinqExtensions {
    // Calls `action` on each element in order.
    template <class Sequence, class Action>
    requires(!std::is_pointer_v<std::remove_cvref_t<Sequence>>) static void Do(Sequence&& sequence,
                                                                               Action&& action) {
        for (auto&& element : sequence)
            action(element);
    }
    // A missing sequence does nothing.
    template <class Sequence, class Action>
    static void Do(Sequence* sequence, Action&& action) {
        if (sequence)
            Do(*sequence, std::forward<Action>(action));
    }

    // A uniformly drawn element. Throws std::out_of_range for an empty list.
    template <class List>
    static decltype(auto) RandomElement(List& list, RandomValueGenerator& random) {
        const auto count = static_cast<std::int32_t>(std::size(list));
        if (count == 0)
            throw std::out_of_range("RandomElement of an empty list");
        return *std::next(std::begin(list), random.GenerateRandom<std::int32_t>(0, count - 1));
    }

    // A new vector holding copies of the elements.
    template <class Sequence>
    static std::vector<detail::ElementOf<Sequence>> ToList(const Sequence& sequence) {
        return {std::begin(sequence), std::end(sequence)};
    }

    // The element with the largest key (by <); null elements are skipped and the earliest of equal keys
    // wins. Empty: null for pointer-like elements, otherwise an empty optional.
    template <class Sequence, class KeySelector>
    static auto Max(const Sequence& sequence, KeySelector&& key) {
        return detail::Pick(sequence, key, [](const auto& a, const auto& b) { return b < a; });
    }
    // As Max, for the smallest key.
    template <class Sequence, class KeySelector>
    static auto Min(const Sequence& sequence, KeySelector&& key) {
        return detail::Pick(sequence, key, [](const auto& a, const auto& b) { return a < b; });
    }
};

} // namespace furrow
