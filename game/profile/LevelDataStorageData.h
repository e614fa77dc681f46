// The level's record: one entry per land plot of the current level.
#pragma once

#include "game/frame/LandPlotConfig.h"
#include "game/profile/StorageData.h"

#include <string_view>
#include <vector>

namespace furrow {

// Keeps the plot records in one list, which Clamp corrects entry by entry and Describe hands to a
// field visitor.
class LevelDataStorageData final : public StorageRecord<LevelDataStorageData> {
public:
    static constexpr std::string_view FullTypeName = "Project.Meta.LevelData.LevelDataStorageData";

    // After LevelData::Prepare, position i holds plot i, and records matching no plot follow.
    std::vector<LandPlotConfig> PlantingFieldConfigs;

    std::vector<std::string> Clamp() override {
        std::vector<std::string> changed;
        // Every entry shares one list of changes; without plots it comes back empty.
        for (std::size_t i = 0; i < PlantingFieldConfigs.size(); ++i)
            PlantingFieldConfigs[i].ClampStored(i, changed);
        return changed;
    }

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("PlantingFieldConfigs", self.PlantingFieldConfigs);
    }
};

} // namespace furrow
