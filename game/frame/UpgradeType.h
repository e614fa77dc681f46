// The two tabs of the upgrade popup.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Numbers the popup's tabs and pairs each with its text name.
enum class UpgradeType : std::int32_t {
    Attachment = 0,
    // The value cannot serve as an index into Entries: Machine is at index 1 there but has value
    // 10.
    Machine = 10,
};

template <>
struct EnumTable<UpgradeType> {
    static constexpr std::string_view TypeName = "UpgradeType";
    static constexpr std::array Entries{
        EnumEntry<UpgradeType>{UpgradeType::Attachment, "Attachment"},
        EnumEntry<UpgradeType>{UpgradeType::Machine, "Machine"},
    };
};

} // namespace furrow
