/*
 * Looks up upgrade records by type and reads their level tables. A missing record comes back as
 * null or an empty optional, while asking for the data of a level throws NotFoundError if there is
 * none. Levels outside a table are held to its ends, so a stored level beyond the content still
 * yields an entry.
 */
#include "game/machines/UpgradeSettings.h"

#include "game/frame/NotFoundError.h"

#include <algorithm>

namespace furrow {

namespace {

// Needs a Type data member on the record. With duplicates the earliest wins, and the result points
// into the vector passed in.
template <class Record, class Key>
const Record* FirstOfType(const std::vector<Record>& records, Key type) {
    for (const Record& record : records)
        if (record.Type == type)
            return &record;
    return nullptr;
}

// An empty table has no end to hold a level to; indexing it would read past the array.
template <class Entry, class Key>
const Entry& Clamped(const std::vector<Entry>& table, int level, Key owner) {
    if (table.empty())
        throw NotFoundError::For(owner);
    const int last = static_cast<int>(table.size()) - 1;
    // With three entries, level 5 gives entry 2 and level -1 gives entry 0.
    return table[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

} // namespace

const MachinePerkLevelConfig& UpgradeMachineConfig::GetPerkLevelConfig(int level) const {
    return Clamped(LevelConfigs, level, Type);
}

const MachineAttachmentPerkConfig*
UpgradeMachineAttachmentConfig::GetPerkConfig(AttachmentUpgradeType type) const {
    return FirstOfType(_perkConfigs, type);
}

const MachineAttachmentPerkLevel&
UpgradeMachineAttachmentConfig::GetPerkLevelConfig(AttachmentUpgradeType type, int level) const {
    const MachineAttachmentPerkConfig* perk = GetPerkConfig(type);
    // An absent perk and a perk without stages both end in NotFoundError naming the upgrade type.
    if (!perk)
        throw NotFoundError::For(type);
    return Clamped(perk->PerkStages, level, type);
}

const UpgradeMachineConfig* UpgradeSettings::GetUpgradeMachineConfig(MachineType type) const {
    return FirstOfType(_upgradeMachineConfigs, type);
}

const UpgradeMachineAttachmentConfig*
UpgradeSettings::GetUpgradeMachineAttachmentConfig(MachineAttachmentType type) const {
    // Written out because this record exposes its type through a method, which FirstOfType cannot
    // read.
    for (const UpgradeMachineAttachmentConfig& config : _upgradeMachineAttachmentConfigs)
        if (config.Type() == type)
            return &config;
    return nullptr;
}

const UpgradeLandPlotConfig* UpgradeSettings::GetUpgradeLandPlotConfig(LandPlotUpgradeType type) const {
    return FirstOfType(_upgradeLandPlotConfigs, type);
}

const MachineVisualConfig* UpgradeSettings::GetMachineVisualConfig(MachineType type) const {
    return FirstOfType(_machineVisualConfigs, type);
}

const MachineAttachmentVisualConfig*
UpgradeSettings::GetMachineAttachmentVisualConfig(AttachmentUpgradeType type) const {
    return FirstOfType(_machineAttachmentVisualConfigs, type);
}

std::optional<int> UpgradeSettings::MaxLevel(MachineType type) const {
    const UpgradeMachineConfig* config = GetUpgradeMachineConfig(type);
    // An empty table counts as no record, so GetMaxLevel is not asked about a table without
    // levels.
    if (!config || config->LevelConfigs.empty())
        return std::nullopt;
    return config->GetMaxLevel();
}

std::optional<int> UpgradeSettings::MaxLevel(AttachmentUpgradeType type) const {
    std::optional<int> highest;
    // Several attachments may list the same perk type, so all are searched: maximum levels 2 and 4
    // give 4. The result stays empty if no perk of the type has stages.
    for (const UpgradeMachineAttachmentConfig& attachment : _upgradeMachineAttachmentConfigs)
        for (const MachineAttachmentPerkConfig& perk : attachment.PerkConfigs())
            if (perk.Type == type && !perk.PerkStages.empty())
                highest = std::max(highest.value_or(0), perk.GetMaxLevel());
    return highest;
}

} // namespace furrow
