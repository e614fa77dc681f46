/*
 * Decides whether land may be offered, by asking the level data whether the plots it depends on
 * are bought.
 */
#include "game/fields/plots/UnlockConfig.h"

#include "game/fields/plots/LandPlot.h"
#include "game/frame/ILevelData.h"

namespace furrow {

bool UnlockConditionConfig::IsAvailable() const {
    if (_isAvailableByDefault)
        return true;
    const LandPlot* plot = _landPlot.Get();
    // An index below 0 means the plot is not numbered yet, which counts as not bought.
    return plot && _levelData && plot->Index() >= 0 && _levelData->IsLandPlotPurchased(plot->Index());
}

bool AreUnlockConditionsMet(const std::vector<UnlockConditionConfig>& conditions) {
    for (const UnlockConditionConfig& condition : conditions)
        if (!condition.IsAvailable())
            return false;
    return true;
}

} // namespace furrow
