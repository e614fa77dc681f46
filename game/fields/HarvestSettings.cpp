/*
 * Finds a crop's economy or visual entry by scanning its list; with duplicates the first wins, and
 * an unlisted crop gives null.
 */
#include "game/fields/HarvestSettings.h"

namespace furrow {

const HarvestConfig* HarvestSettings::GetConfig(HarvestType type) const {
    for (const HarvestConfig& config : _harvestConfigs)
        if (config.Type == type)
            return &config;
    return nullptr;
}

const HarvestVisualConfig* HarvestSettings::GetVisualConfig(HarvestType type) const {
    for (const HarvestVisualConfig& config : _harvestVisualConfigs)
        if (config.Type == type)
            return &config;
    return nullptr;
}

} // namespace furrow
