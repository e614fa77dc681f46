// The haptic presets the game asks for; each plays the haptics library's preset of the same name.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

enum class HapticPreset : std::int32_t {
    Selection = 0,   // an upgrade is bought
    Success = 1,     // the result window
    LightImpact = 2, // toggles, reward collection, attachment changes, activation areas
};

template <>
struct EnumTable<HapticPreset> {
    static constexpr std::string_view TypeName = "HapticPreset";
    static constexpr std::array Entries{
        EnumEntry<HapticPreset>{HapticPreset::Selection, "Selection"},
        EnumEntry<HapticPreset>{HapticPreset::Success, "Success"},
        EnumEntry<HapticPreset>{HapticPreset::LightImpact, "LightImpact"},
    };
};

} // namespace furrow
