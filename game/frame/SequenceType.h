// The motion a collectable makes when it is collected; each collectable handles the kinds it
// supports and ignores the others.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

enum class SequenceType : std::int32_t {
    LocalMove = 0,   // straight tween to a position under its new parent
    LocalJump = 1,   // curved path to a position
    GlobalMove = 10, // moves to a target object in world space
    GlobalJump = 11, // curved path to a target object
    DontMove = 100,  // no flight; the item disappears where it is
};

template <>
struct EnumTable<SequenceType> {
    static constexpr std::string_view TypeName = "SequenceType";
    static constexpr std::array Entries{
        EnumEntry<SequenceType>{SequenceType::LocalMove, "LocalMove"},
        EnumEntry<SequenceType>{SequenceType::LocalJump, "LocalJump"},
        EnumEntry<SequenceType>{SequenceType::GlobalMove, "GlobalMove"},
        EnumEntry<SequenceType>{SequenceType::GlobalJump, "GlobalJump"},
        EnumEntry<SequenceType>{SequenceType::DontMove, "DontMove"},
    };
};

} // namespace furrow
