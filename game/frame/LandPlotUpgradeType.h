// Upgradeable properties of a land plot.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// With one value, EnumExtensions::Next gives Size again for Size. The table cannot be emptied,
// because EnumTraits requires at least one entry.
enum class LandPlotUpgradeType : std::int32_t {
    Size = 0,
};

template <>
struct EnumTable<LandPlotUpgradeType> {
    static constexpr std::string_view TypeName = "LandPlotUpgradeType";
    static constexpr std::array Entries{
        EnumEntry<LandPlotUpgradeType>{LandPlotUpgradeType::Size, "Size"},
    };
};

} // namespace furrow
