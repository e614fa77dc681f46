// Pooled one-shot particle effects.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Numbers the three effects and pairs each with its text name through the EnumTable
// specialisation.
enum class ParticleType : std::int32_t {
    FruitCutter = 0,
    CropSowDirt = 1,
    FruitGreenCutter = 2,
};

template <>
struct EnumTable<ParticleType> {
    static constexpr std::string_view TypeName = "ParticleType";
    // Entries follow the enum values 0, 1, 2, and each text repeats its enumerator's spelling.
    static constexpr std::array Entries{
        EnumEntry<ParticleType>{ParticleType::FruitCutter, "FruitCutter"},
        EnumEntry<ParticleType>{ParticleType::CropSowDirt, "CropSowDirt"},
        EnumEntry<ParticleType>{ParticleType::FruitGreenCutter, "FruitGreenCutter"},
    };
};

} // namespace furrow
