#include "game/fields/plots/LandPlotController.h"

#include "engine/core/SceneObject.h"
#include "game/fields/plots/LandPlot.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"

#include <set>
#include <stdexcept>
#include <string>

namespace furrow {

void LandPlotController::Awake() {
    if (!_levelData)
        throw std::logic_error("LandPlotController on " + Object().Path() + " was created before injection");
    std::set<const LandPlot*> seen;
    std::vector<PriceData> prices;
    for (size_t i = 0; i < _landPlots.size(); ++i) {
        const LandPlot* plot = _landPlots[i].Get();
        const std::string slot =
            "LandPlotController on " + Object().Path() + ": _landPlots[" + std::to_string(i) + "]";
        if (!plot)
            throw std::invalid_argument(slot + " names no land plot");
        if (!seen.insert(plot).second)
            throw std::invalid_argument(slot + " lists " + plot->Object().Path() + " a second time");
        prices.push_back(plot->GetUnlockConfig().PriceData);
    }
    // Every start of the level: the stored records are matched to this level's plots again (a content
    // update may have added, dropped or reordered plots; nothing paid is lost).
    _levelData->Prepare(prices);
    for (size_t i = 0; i < _landPlots.size(); ++i)
        _landPlots[i]->Prepare(static_cast<int>(i));
    if (_globalData)
        _globalData->SetPlantingFieldController(WeakRef(this));
    // Before anything draws: the fields of plots not bought yet must not wake into play.
    RefreshAll();
}

bool LandPlotController::IsCompleted() const {
    if (!_levelData || _landPlots.empty() || _levelData->LandPlotConfigs().size() < _landPlots.size())
        return false;
    for (size_t i = 0; i < _landPlots.size(); ++i)
        if (!_levelData->IsLandPlotPurchased(static_cast<int>(i)))
            return false;
    return true;
}

void LandPlotController::OnEnable() {
    _landPlotPurchased = _levelData->LandPlotPurchased().Subscribe([this](int) { RefreshAll(); });
}

void LandPlotController::RefreshAll() {
    for (auto& plot : _landPlots)
        if (LandPlot* p = plot.Get())
            p->Refresh();
}

} // namespace furrow
