// Parts of a skin.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Declares the single skin part, Default, as value 0 and pairs it with its text name.
enum class SkinPartType : std::int32_t {
    Default = 0,
};

template <>
struct EnumTable<SkinPartType> {
    static constexpr std::string_view TypeName = "SkinPartType";
    // LocalConfig builds preference keys from this name, so changing it loses what was saved under
    // the old key.
    static constexpr std::array Entries{
        EnumEntry<SkinPartType>{SkinPartType::Default, "Default"},
    };
};

} // namespace furrow
