// What the player currently controls.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

enum class CharacterControllerType : std::int32_t {
    Person = 0,  // the farmer on foot
    Machine = 1, // the tractor
};

template <>
struct EnumTable<CharacterControllerType> {
    static constexpr std::string_view TypeName = "CharacterControllerType";
    static constexpr std::array Entries{
        EnumEntry<CharacterControllerType>{CharacterControllerType::Person, "Person"},
        EnumEntry<CharacterControllerType>{CharacterControllerType::Machine, "Machine"},
    };
};

} // namespace furrow
