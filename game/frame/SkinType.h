// Player skins.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Declares the single skin, Default, as value 0 and pairs it with its text name.
enum class SkinType : std::int32_t {
    Default = 0,
};

template <>
struct EnumTable<SkinType> {
    static constexpr std::string_view TypeName = "SkinType";
    // LocalConfig also saves this name as the selected skin; a changed spelling no longer matches
    // what is stored.
    static constexpr std::array Entries{
        EnumEntry<SkinType>{SkinType::Default, "Default"},
    };
};

} // namespace furrow
