// Lifetime class recorded on a pooled object; every pooled object returns to its pool when a
// level loads, whichever it carries.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

enum class PooledObjectType : std::int32_t {
    FreeOnBattleEnd = 0,
    Save = 1,
};

template <>
struct EnumTable<PooledObjectType> {
    static constexpr std::string_view TypeName = "PooledObjectType";
    static constexpr std::array Entries{
        EnumEntry<PooledObjectType>{PooledObjectType::FreeOnBattleEnd, "FreeOnBattleEnd"},
        EnumEntry<PooledObjectType>{PooledObjectType::Save, "Save"},
    };
};

} // namespace furrow
