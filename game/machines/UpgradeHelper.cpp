/*
 * Translates between attachment types and the upgrade types of their width with two switches that
 * must stay inverse to each other: Planting gives PlantingSize, and PlantingSize gives Planting. A
 * new pair has to be added to both.
 */
#include "game/machines/UpgradeHelper.h"

#include <stdexcept>
#include <string>

namespace furrow {

AttachmentUpgradeType UpgradeHelper::GetSizeUpgradeType(MachineAttachmentType type) {
    switch (type) {
    case MachineAttachmentType::Planting:
        return AttachmentUpgradeType::PlantingSize;
    case MachineAttachmentType::Irrigating:
        return AttachmentUpgradeType::IrrigatingSize;
    case MachineAttachmentType::Harvesting:
        return AttachmentUpgradeType::HarvestingSize;
    }
    // Reached only by a value without a case, since every case returns.
    throw std::out_of_range("MachineAttachmentType " + EnumTraits<MachineAttachmentType>::ToName(type) +
                            " has no size upgrade");
}

MachineAttachmentType UpgradeHelper::GetMachineAttachmentType(AttachmentUpgradeType type) {
    switch (type) {
    case AttachmentUpgradeType::PlantingSize:
        return MachineAttachmentType::Planting;
    case AttachmentUpgradeType::IrrigatingSize:
        return MachineAttachmentType::Irrigating;
    case AttachmentUpgradeType::HarvestingSize:
        return MachineAttachmentType::Harvesting;
    // Breaks out to the throw below, because no attachment type corresponds to it.
    case AttachmentUpgradeType::PlowingSize:
        break;
    }
    throw std::out_of_range("AttachmentUpgradeType " + EnumTraits<AttachmentUpgradeType>::ToName(type) +
                            " has no attachment");
}

} // namespace furrow
