// The looks of one crop: icon, names, mesh, harvest particle and the templates built from it.
// Icons and meshes are named by their asset names; templates are checked references.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/HarvestAreaType.h"
#include "game/frame/HarvestType.h"
#include "game/frame/ParticleType.h"

#include <string>
#include <utility>
#include <vector>

namespace furrow {

struct HarvestAreaConfig {
    HarvestAreaType Type = HarvestAreaType::OneOnOne;
    engine::TemplateRef HarvestTemplate; // the harvest area of that shape

    static void Describe(engine::ContentFields<HarvestAreaConfig>& fields) {
        fields.Field("Type", &HarvestAreaConfig::Type).Required();
        fields.Field("HarvestTemplate", &HarvestAreaConfig::HarvestTemplate);
    }
};

class HarvestVisualConfig {
public:
    HarvestVisualConfig() = default;
    explicit HarvestVisualConfig(std::vector<HarvestAreaConfig> harvestAreaConfigs)
        : _harvestAreaConfigs(std::move(harvestAreaConfigs)) {}

    HarvestType Type = HarvestType::Wheat;
    std::string Icon; // everywhere the crop is shown: signs, bubbles, counters, popups
    // The icon's colour until icons have pictures of their own: a round badge of this colour.
    engine::Rgba IconColor{1, 1, 1, 1};
    std::string Name;
    std::string Description;
    engine::TemplateRef RecycledHarvest; // the crop's path-riding object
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

    static void Describe(engine::ContentFields<HarvestVisualConfig>& fields) {
        fields.Field("Type", &HarvestVisualConfig::Type).Required();
        fields.Field("Icon", &HarvestVisualConfig::Icon);
        fields.Field("IconColor", &HarvestVisualConfig::IconColor);
        fields.Field("Name", &HarvestVisualConfig::Name);
        fields.Field("Description", &HarvestVisualConfig::Description);
        fields.Field("RecycledHarvest", &HarvestVisualConfig::RecycledHarvest);
        fields.Field("ParticleType", &HarvestVisualConfig::ParticleType);
        fields.Field("Mesh", &HarvestVisualConfig::Mesh);
        fields.Field("_harvestAreaConfigs", &HarvestVisualConfig::_harvestAreaConfigs);
    }

private:
    std::vector<HarvestAreaConfig> _harvestAreaConfigs;
};

} // namespace furrow
