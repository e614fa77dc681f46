// What a reward grants.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Declares the single reward kind, Money, as value 0 and pairs it with its text name.
enum class RewardType : std::int32_t {
    Money = 0, // coins
};

template <>
struct EnumTable<RewardType> {
    static constexpr std::string_view TypeName = "RewardType";
    // One entry makes this an array of size 1; the size grows with the list.
    static constexpr std::array Entries{
        EnumEntry<RewardType>{RewardType::Money, "Money"},
    };
};

} // namespace furrow
