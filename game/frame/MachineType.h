// Upgradeable machines.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Declares the single machine, Tractor, as value 0 and pairs it with its text name.
enum class MachineType : std::int32_t {
    Tractor = 0,
};

template <>
struct EnumTable<MachineType> {
    static constexpr std::string_view TypeName = "MachineType";
    // An enumerator without an entry here has no text name in the table.
    static constexpr std::array Entries{
        EnumEntry<MachineType>{MachineType::Tractor, "Tractor"},
    };
};

} // namespace furrow
