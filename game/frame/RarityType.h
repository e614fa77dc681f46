// How rare a skin is.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Declares two rarities with a gap between their values, 0 and 100, and gives each its text name.
enum class RarityType : std::int32_t {
    Common = 0,
    Vip = 100,
};

template <>
struct EnumTable<RarityType> {
    static constexpr std::string_view TypeName = "RarityType";
    // Position is not value here: Vip sits at index 1 but its value is 100.
    static constexpr std::array Entries{
        EnumEntry<RarityType>{RarityType::Common, "Common"},
        EnumEntry<RarityType>{RarityType::Vip, "Vip"},
    };
};

} // namespace furrow
