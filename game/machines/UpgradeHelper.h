// Between an attachment and the upgrade key of its working width.
#pragma once

#include "game/frame/AttachmentUpgradeType.h"
#include "game/frame/MachineAttachmentType.h"

namespace furrow {

struct UpgradeHelper {
    // Planting -> PlantingSize, Irrigating -> IrrigatingSize, Harvesting -> HarvestingSize;
    // any other value throws std::out_of_range.
    static AttachmentUpgradeType GetSizeUpgradeType(MachineAttachmentType type);
    // The reverse; PlowingSize has no attachment and, like any other value, throws std::out_of_range.
    static MachineAttachmentType GetMachineAttachmentType(AttachmentUpgradeType type);
};

} // namespace furrow
