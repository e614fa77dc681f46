// Ground zones that change the player's speed.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Gives the kinds of speed zone fixed numbers and pairs each with its text name.
enum class SpeedAffectorType : std::int32_t {
    PlantingField = 0,
    Road = 1,
};

template <>
struct EnumTable<SpeedAffectorType> {
    static constexpr std::string_view TypeName = "SpeedAffectorType";
    // The length comes from the rows, so a forgotten row still compiles.
    static constexpr std::array Entries{
        EnumEntry<SpeedAffectorType>{SpeedAffectorType::PlantingField, "PlantingField"},
        EnumEntry<SpeedAffectorType>{SpeedAffectorType::Road, "Road"},
    };
};

} // namespace furrow
