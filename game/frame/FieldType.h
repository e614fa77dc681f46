// Kinds of field ground; nothing reads them yet.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

enum class FieldType : std::int32_t {
    Desert = 0,
};

template <>
struct EnumTable<FieldType> {
    static constexpr std::string_view TypeName = "FieldType";
    static constexpr std::array Entries{
        EnumEntry<FieldType>{FieldType::Desert, "Desert"},
    };
};

} // namespace furrow
