// Names and numbers of the game's enumerations. Save documents key dictionaries by value names and
// settings refer to values by name, so every enumeration carries a table beside its declaration.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace furrow {

template <class E>
struct EnumEntry {
    E Value;
    std::string_view Name;
};

// Specialised beside each enumeration: `TypeName` and `Entries`, in declaration order (ascending).
template <class E>
struct EnumTable;

template <class E>
concept DeclaredEnum = std::is_enum_v<E> && requires {
    { EnumTable<E>::TypeName } -> std::convertible_to<std::string_view>;
    { EnumTable<E>::Entries.size() } -> std::convertible_to<std::size_t>;
};

template <DeclaredEnum E>
struct EnumTraits {
    using Underlying = std::underlying_type_t<E>;

    static constexpr std::string_view TypeName = EnumTable<E>::TypeName;
    static constexpr std::size_t Count = EnumTable<E>::Entries.size();

    // Every declared value, in ascending numeric order.
    static constexpr std::array<E, Count> Values() {
        std::array<E, Count> values{};
        for (std::size_t i = 0; i < Count; ++i)
            values[i] = EnumTable<E>::Entries[i].Value;
        return values;
    }

    static constexpr bool IsDefined(E value) { return !NameOf(value).empty(); }

    // The declared name, or empty for a value the enumeration does not declare.
    static constexpr std::string_view NameOf(E value) {
        for (const auto& entry : EnumTable<E>::Entries)
            if (entry.Value == value)
                return entry.Name;
        return {};
    }

    // The declared name, or the number for an undeclared value (as the save format writes it).
    static std::string ToName(E value) {
        const std::string_view name = NameOf(value);
        return name.empty() ? std::to_string(static_cast<long long>(static_cast<Underlying>(value)))
                            : std::string(name);
    }

    // Exact, case-sensitive name match; `result` is left alone when the name is unknown.
    static constexpr bool TryParse(std::string_view name, E& result) {
        for (const auto& entry : EnumTable<E>::Entries) {
            if (entry.Name == name) {
                result = entry.Value;
                return true;
            }
        }
        return false;
    }

private:
    static constexpr bool IsStrictlyAscending() {
        for (std::size_t i = 1; i < Count; ++i)
            if (!(static_cast<Underlying>(EnumTable<E>::Entries[i - 1].Value) <
                  static_cast<Underlying>(EnumTable<E>::Entries[i].Value)))
                return false;
        return Count > 0;
    }
    static_assert(IsStrictlyAscending(),
                  "an enumeration table must list every value once, in ascending order");
};

} // namespace furrow
