// The attachment that performs a cultivation stage.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Numbers the three attachments and gives each its text name; the values 0 to 2 match the
// same-named stages of SowingStateType.
enum class MachineAttachmentType : std::int32_t {
    Planting = 0,
    Irrigating = 1,
    Harvesting = 2,
};

template <>
struct EnumTable<MachineAttachmentType> {
    static constexpr std::string_view TypeName = "MachineAttachmentType";
    // The array size is deduced from the entries, so a new enumerator needs only its own line
    // here.
    static constexpr std::array Entries{
        EnumEntry<MachineAttachmentType>{MachineAttachmentType::Planting, "Planting"},
        EnumEntry<MachineAttachmentType>{MachineAttachmentType::Irrigating, "Irrigating"},
        EnumEntry<MachineAttachmentType>{MachineAttachmentType::Harvesting, "Harvesting"},
    };
};

} // namespace furrow
