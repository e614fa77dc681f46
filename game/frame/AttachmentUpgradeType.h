// Upgradeable working width of an attachment: a size is 10 x its attachment + 10;
// ploughing has no attachment of its own.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

enum class AttachmentUpgradeType : std::int32_t {
    PlowingSize = 0,
    PlantingSize = 10,
    IrrigatingSize = 20,
    HarvestingSize = 30,
};

template <>
struct EnumTable<AttachmentUpgradeType> {
    static constexpr std::string_view TypeName = "AttachmentUpgradeType";
    static constexpr std::array Entries{
        EnumEntry<AttachmentUpgradeType>{AttachmentUpgradeType::PlowingSize, "PlowingSize"},
        EnumEntry<AttachmentUpgradeType>{AttachmentUpgradeType::PlantingSize, "PlantingSize"},
        EnumEntry<AttachmentUpgradeType>{AttachmentUpgradeType::IrrigatingSize, "IrrigatingSize"},
        EnumEntry<AttachmentUpgradeType>{AttachmentUpgradeType::HarvestingSize, "HarvestingSize"},
    };
};

} // namespace furrow
