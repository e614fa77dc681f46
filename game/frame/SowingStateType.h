// The cultivation stage of a tile, a field or a land plot; stages follow in numeric order.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

enum class SowingStateType : std::int32_t {
    Planting = 0,
    Irrigating = 1,
    Harvesting = 2,
};

template <>
struct EnumTable<SowingStateType> {
    static constexpr std::string_view TypeName = "SowingStateType";
    static constexpr std::array Entries{
        EnumEntry<SowingStateType>{SowingStateType::Planting, "Planting"},
        EnumEntry<SowingStateType>{SowingStateType::Irrigating, "Irrigating"},
        EnumEntry<SowingStateType>{SowingStateType::Harvesting, "Harvesting"},
    };
};

} // namespace furrow
