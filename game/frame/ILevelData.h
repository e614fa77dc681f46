// The land plots of the current level, as the fields, areas and level flow see them.
#pragma once

#include "engine/reactive/Event.h"
#include "game/frame/LandPlotConfig.h"
#include "game/frame/PriceData.h"
#include "game/frame/SowingStateType.h"

#include <vector>

namespace furrow {

class ILevelData {
public:
    virtual ~ILevelData() = default;

    // Raised with the plot's index whenever a payment leaves the plot purchased.
    virtual const engine::EventStream<int>& LandPlotPurchased() const = 0;
    // One entry per land plot of the level, in index order.
    virtual std::vector<LandPlotConfig>& LandPlotConfigs() = 0;
    virtual void SetLandPlotConfigs(std::vector<LandPlotConfig> configs) = 0;
    // Rebuilds the list for a level's plots, given each plot's unlock price in plot order: stored records
    // go back to the plot their Index names, new plots start afresh, records beyond the level are kept.
    virtual void Prepare(const std::vector<PriceData>& landPlotUnlockPrices) = 0;
    // The index-based members below throw std::out_of_range for an index outside the list.
    virtual const LandPlotConfig& GetLandPlotConfig(int index) const = 0;
    virtual void TryPurchaseLandPlot(int index, int amount) = 0;
    virtual bool IsLandPlotPurchased(int index) const = 0;
    virtual void SetPlantingState(int index, SowingStateType state) = 0;
    // Forgets every plot of the level (its end, won or lost).
    virtual void Reset() = 0;
};

} // namespace furrow
