// Names of the farm's purchasable pieces; nothing reads them yet.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Three groups of pieces, with gaps in the numbers between them: fields from 0, water stations
// from 10, districts from 20. A number is therefore not a position in the table.
enum class LandPlotType : std::int32_t {
    Field1 = 0,
    Field2 = 1,
    Field3 = 2,
    Field4 = 3,
    Field5 = 4,
    WaterStation1 = 10,
    WaterStation2 = 11,
    District1 = 20,
    District2 = 21,
};

template <>
struct EnumTable<LandPlotType> {
    static constexpr std::string_view TypeName = "LandPlotType";
    // EnumExtensions::Next steps through these entries by position, not by adding one to the
    // number: Field5 (4) is followed by WaterStation1 (10), and District2 wraps round to Field1.
    static constexpr std::array Entries{
        EnumEntry<LandPlotType>{LandPlotType::Field1, "Field1"},
        EnumEntry<LandPlotType>{LandPlotType::Field2, "Field2"},
        EnumEntry<LandPlotType>{LandPlotType::Field3, "Field3"},
        EnumEntry<LandPlotType>{LandPlotType::Field4, "Field4"},
        EnumEntry<LandPlotType>{LandPlotType::Field5, "Field5"},
        EnumEntry<LandPlotType>{LandPlotType::WaterStation1, "WaterStation1"},
        EnumEntry<LandPlotType>{LandPlotType::WaterStation2, "WaterStation2"},
        EnumEntry<LandPlotType>{LandPlotType::District1, "District1"},
        EnumEntry<LandPlotType>{LandPlotType::District2, "District2"},
    };
};

} // namespace furrow
