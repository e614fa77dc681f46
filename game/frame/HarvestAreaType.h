// Named footprints of a harvest area.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Four footprints numbered 0 to 3, which readers and writers of text know by the names in the
// table below.
enum class HarvestAreaType : std::int32_t {
    OneOnOne = 0,
    OneOnThree = 1,
    TwoOnThree = 2,
    ThreeOnOne = 3,
};

template <>
struct EnumTable<HarvestAreaType> {
    static constexpr std::string_view TypeName = "HarvestAreaType";
    // EnumTraits rejects entries out of ascending order at compile time, so a new value goes in by
    // its number.
    static constexpr std::array Entries{
        EnumEntry<HarvestAreaType>{HarvestAreaType::OneOnOne, "OneOnOne"},
        EnumEntry<HarvestAreaType>{HarvestAreaType::OneOnThree, "OneOnThree"},
        EnumEntry<HarvestAreaType>{HarvestAreaType::TwoOnThree, "TwoOnThree"},
        EnumEntry<HarvestAreaType>{HarvestAreaType::ThreeOnOne, "ThreeOnOne"},
    };
};

} // namespace furrow
