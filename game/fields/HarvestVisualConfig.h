// The looks of one crop: icon, names, mesh, harvest particle and the templates built from it.
// Assets are named: icons, meshes and object templates by their content names.
#pragma once

#include "game/frame/HarvestAreaType.h"
#include "game/frame/HarvestType.h"
#include "game/frame/ParticleType.h"

#include <string>
#include <utility>
#include <vector>

namespace furrow {

struct HarvestAreaConfig {
    HarvestAreaType Type = HarvestAreaType::OneOnOne;
    std::string HarvestTemplate; // the harvest area of that shape

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("Type", self.Type);
        fields.Field("HarvestTemplate", self.HarvestTemplate);
    }
};

class HarvestVisualConfig {
public:
    HarvestVisualConfig() = default;
    explicit HarvestVisualConfig(std::vector<HarvestAreaConfig> harvestAreaConfigs)
        : _harvestAreaConfigs(std::move(harvestAreaConfigs)) {}

    HarvestType Type = HarvestType::Wheat;
    std::string Icon; // everywhere the crop is shown: signs, bubbles, counters, popups
    std::string Name;
    std::string Description;
    std::string RecycledHarvest; // the crop's path-riding object
    ::furrow::ParticleType ParticleType =
        ::furrow::ParticleType::FruitCutter; // played when a tile of it is harvested
    std::string Mesh;                        // for fruit and carried crops

    // The first area of that shape, or null.
    const HarvestAreaConfig* GetHarvestAreaConfig(HarvestAreaType type) const {
        for (const HarvestAreaConfig& config : _harvestAreaConfigs)
            if (config.Type == type)
                return &config;
        return nullptr;
    }

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("Type", self.Type);
        fields.Field("Icon", self.Icon);
        fields.Field("Name", self.Name);
        fields.Field("Description", self.Description);
        fields.Field("RecycledHarvest", self.RecycledHarvest);
        fields.Field("ParticleType", self.ParticleType);
        fields.Field("Mesh", self.Mesh);
        fields.Field("_harvestAreaConfigs", self._harvestAreaConfigs);
    }

private:
    std::vector<HarvestAreaConfig> _harvestAreaConfigs;
};

} // namespace furrow
