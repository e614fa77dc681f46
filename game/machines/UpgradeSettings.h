// The upgrade catalogue: what each machine level and attachment perk level gives and costs, and the
// popup's pictures and texts. Levels index the tables from 0 (what every player starts with); entry i
// holds what level i gives and the price of reaching it from level i - 1.
#pragma once

#include "engine/content/ContentFields.h"
#include "game/frame/AttachmentUpgradeType.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/IUpgradeCatalogue.h"
#include "game/frame/LandPlotUpgradeType.h"
#include "game/frame/MachineAttachmentType.h"
#include "game/frame/MachineType.h"
#include "game/frame/PriceData.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace furrow {

struct MachinePerkLevelConfig {
    ::furrow::PriceData PriceData;
    float MovementSpeeds = 0; // the machine's top speed at this level, world units per second

    static void Describe(engine::ContentFields<MachinePerkLevelConfig>& fields) {
        fields.Field("PriceData", &MachinePerkLevelConfig::PriceData);
        fields.Field("MovementSpeeds", &MachinePerkLevelConfig::MovementSpeeds);
    }
};

struct UpgradeMachineConfig {
    MachineType Type = MachineType::Tractor;
    std::vector<MachinePerkLevelConfig> LevelConfigs;

    // The entry of `level`, held to the table's ends so an over-large stored level reads the last one.
    // Throws NotFoundError for a machine without levels.
    const MachinePerkLevelConfig& GetPerkLevelConfig(int level) const;
    int GetMaxLevel() const { return static_cast<int>(LevelConfigs.size()) - 1; }

    static void Describe(engine::ContentFields<UpgradeMachineConfig>& fields) {
        fields.Field("Type", &UpgradeMachineConfig::Type).Required();
        fields.Field("LevelConfigs", &UpgradeMachineConfig::LevelConfigs);
    }
};

struct MachineAttachmentPerkLevel {
    ::furrow::PriceData PriceData;
    // Read by nobody: the working width itself lives in each attachment's size table. We author the
    // width in tiles here so the catalogue reads as a price list.
    float Value = 0;

    static void Describe(engine::ContentFields<MachineAttachmentPerkLevel>& fields) {
        fields.Field("PriceData", &MachineAttachmentPerkLevel::PriceData);
        fields.Field("Value", &MachineAttachmentPerkLevel::Value);
    }
};

struct MachineAttachmentPerkConfig {
    AttachmentUpgradeType Type = AttachmentUpgradeType::PlowingSize;
    std::vector<MachineAttachmentPerkLevel> PerkStages;

    int GetMaxLevel() const { return static_cast<int>(PerkStages.size()) - 1; }

    static void Describe(engine::ContentFields<MachineAttachmentPerkConfig>& fields) {
        fields.Field("Type", &MachineAttachmentPerkConfig::Type).Required();
        fields.Field("PerkStages", &MachineAttachmentPerkConfig::PerkStages);
    }
};

class UpgradeMachineAttachmentConfig {
public:
    UpgradeMachineAttachmentConfig() = default;
    UpgradeMachineAttachmentConfig(MachineAttachmentType type, std::vector<MachineAttachmentPerkConfig> perks)
        : _type(type), _perkConfigs(std::move(perks)) {}

    MachineAttachmentType Type() const { return _type; }
    // The upgrades the popup lists for this attachment, in order.
    const std::vector<MachineAttachmentPerkConfig>& PerkConfigs() const { return _perkConfigs; }

    // The first perk of `type`, or null.
    const MachineAttachmentPerkConfig* GetPerkConfig(AttachmentUpgradeType type) const;
    // That perk's stage `level`, held to its ends. Throws NotFoundError when the attachment has no
    // such perk or the perk has no stages.
    const MachineAttachmentPerkLevel& GetPerkLevelConfig(AttachmentUpgradeType type, int level) const;

    static void Describe(engine::ContentFields<UpgradeMachineAttachmentConfig>& fields) {
        fields.Field("_type", &UpgradeMachineAttachmentConfig::_type).Required();
        fields.Field("_perkConfigs", &UpgradeMachineAttachmentConfig::_perkConfigs);
    }

private:
    MachineAttachmentType _type = MachineAttachmentType::Planting;
    std::vector<MachineAttachmentPerkConfig> _perkConfigs;
};

// Display records. `Icon` names an icon asset.
template <class TType>
struct UpgradeVisualConfig {
    TType Type{};
    std::string Icon;
    std::string Name;
    std::string Description;

    static void Describe(engine::ContentFields<UpgradeVisualConfig>& fields) {
        fields.Field("Type", &UpgradeVisualConfig::Type).Required();
        fields.Field("Icon", &UpgradeVisualConfig::Icon);
        fields.Field("Name", &UpgradeVisualConfig::Name);
        fields.Field("Description", &UpgradeVisualConfig::Description);
    }
};

struct MachineVisualConfig : UpgradeVisualConfig<MachineType> {};
struct MachineAttachmentVisualConfig : UpgradeVisualConfig<AttachmentUpgradeType> {};
// Land-plot upgrades have display data only; nothing looks them up yet.
struct UpgradeLandPlotConfig : UpgradeVisualConfig<LandPlotUpgradeType> {};

class UpgradeSettings : public IUpgradeCatalogue {
public:
    UpgradeSettings() = default;
    UpgradeSettings(std::vector<UpgradeMachineConfig> machines,
                    std::vector<UpgradeMachineAttachmentConfig> attachments,
                    std::vector<UpgradeLandPlotConfig> landPlots = {},
                    std::vector<MachineVisualConfig> machineVisuals = {},
                    std::vector<MachineAttachmentVisualConfig> attachmentVisuals = {})
        : _upgradeMachineConfigs(std::move(machines)),
          _upgradeMachineAttachmentConfigs(std::move(attachments)),
          _upgradeLandPlotConfigs(std::move(landPlots)), _machineVisualConfigs(std::move(machineVisuals)),
          _machineAttachmentVisualConfigs(std::move(attachmentVisuals)) {}

    const std::vector<UpgradeMachineConfig>& UpgradeMachineConfigs() const { return _upgradeMachineConfigs; }
    const std::vector<UpgradeMachineAttachmentConfig>& UpgradeMachineAttachmentConfigs() const {
        return _upgradeMachineAttachmentConfigs;
    }

    // Each: the first entry of that type, or null. Using a missing entry is a content mistake.
    const UpgradeMachineConfig* GetUpgradeMachineConfig(MachineType type) const;
    const UpgradeMachineAttachmentConfig* GetUpgradeMachineAttachmentConfig(MachineAttachmentType type) const;
    const UpgradeLandPlotConfig* GetUpgradeLandPlotConfig(LandPlotUpgradeType type) const;
    const MachineVisualConfig* GetMachineVisualConfig(MachineType type) const;
    const MachineAttachmentVisualConfig* GetMachineAttachmentVisualConfig(AttachmentUpgradeType type) const;

    // ---- IUpgradeCatalogue: the last entry of the machine's table, the highest stage of the perk
    std::optional<int> MaxLevel(MachineType type) const override;
    std::optional<int> MaxLevel(AttachmentUpgradeType type) const override;

    static void Describe(engine::ContentFields<UpgradeSettings>& fields) {
        fields.Field("_upgradeMachineConfigs", &UpgradeSettings::_upgradeMachineConfigs);
        fields.Field("_upgradeMachineAttachmentConfigs", &UpgradeSettings::_upgradeMachineAttachmentConfigs);
        fields.Field("_upgradeLandPlotConfigs", &UpgradeSettings::_upgradeLandPlotConfigs);
        fields.Field("_machineVisualConfigs", &UpgradeSettings::_machineVisualConfigs);
        fields.Field("_machineAttachmentVisualConfigs", &UpgradeSettings::_machineAttachmentVisualConfigs);
    }

private:
    std::vector<UpgradeMachineConfig> _upgradeMachineConfigs;
    std::vector<UpgradeMachineAttachmentConfig> _upgradeMachineAttachmentConfigs;
    std::vector<UpgradeLandPlotConfig> _upgradeLandPlotConfigs;
    std::vector<MachineVisualConfig> _machineVisualConfigs;
    std::vector<MachineAttachmentVisualConfig> _machineAttachmentVisualConfigs;
};

} // namespace furrow
