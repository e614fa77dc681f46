// Why the tutorial's guiding arrow is shown.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Gives each reason for showing the arrow a fixed number, with 0 for no reason.
enum class ArrowActivationType : std::int32_t {
    None = 0,
    Prioritized = 1,
    Situational = 2,
};

template <>
struct EnumTable<ArrowActivationType> {
    static constexpr std::string_view TypeName = "ArrowActivationType";
    // Written out by hand, so a value added to the enum needs its own entry here as well.
    static constexpr std::array Entries{
        EnumEntry<ArrowActivationType>{ArrowActivationType::None, "None"},
        EnumEntry<ArrowActivationType>{ArrowActivationType::Prioritized, "Prioritized"},
        EnumEntry<ArrowActivationType>{ArrowActivationType::Situational, "Situational"},
    };
};

} // namespace furrow
