// How a skin is obtained.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Fixes a number for each way to get a skin and ties it to a text name in EnumTable.
enum class UnlockType : std::int32_t {
    Available = 0,
    Locked = 1,
    Ads = 2,
};

template <>
struct EnumTable<UnlockType> {
    static constexpr std::string_view TypeName = "UnlockType";
    // A row holds value and name together, so reordering rows changes neither.
    static constexpr std::array Entries{
        EnumEntry<UnlockType>{UnlockType::Available, "Available"},
        EnumEntry<UnlockType>{UnlockType::Locked, "Locked"},
        EnumEntry<UnlockType>{UnlockType::Ads, "Ads"},
    };
};

} // namespace furrow
