// Crops and products that are carried, stored, converted and sold.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Field crops and finished products share one number sequence, so code that handles a HarvestType
// has to cope with both.
enum class HarvestType : std::int32_t {
    Wheat = 0,
    Corn = 1,
    Sunflower = 2,
    Tomato = 3,
    // The underscore is part of the table's name too. TryParse matches exactly, so "WheatFlour" or
    // "wheat_flour" would not be recognised.
    Wheat_Flour = 4,
    Milk = 5,
    Egg = 6,
};

template <>
struct EnumTable<HarvestType> {
    static constexpr std::string_view TypeName = "HarvestType";
    static constexpr std::array Entries{
        EnumEntry<HarvestType>{HarvestType::Wheat, "Wheat"},
        EnumEntry<HarvestType>{HarvestType::Corn, "Corn"},
        EnumEntry<HarvestType>{HarvestType::Sunflower, "Sunflower"},
        EnumEntry<HarvestType>{HarvestType::Tomato, "Tomato"},
        EnumEntry<HarvestType>{HarvestType::Wheat_Flour, "Wheat_Flour"},
        EnumEntry<HarvestType>{HarvestType::Milk, "Milk"},
        EnumEntry<HarvestType>{HarvestType::Egg, "Egg"},
    };
};

} // namespace furrow
