// Sounds known to the audio manager.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

enum class SoundType : std::int32_t {
    Click = 0,
};

template <>
struct EnumTable<SoundType> {
    static constexpr std::string_view TypeName = "SoundType";
    static constexpr std::array Entries{
        EnumEntry<SoundType>{SoundType::Click, "Click"},
    };
};

} // namespace furrow
