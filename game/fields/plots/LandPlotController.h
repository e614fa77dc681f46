// The land plots of a level in their order (a plot's place in the list is its index in the level data):
// it numbers them, keeps one level-data record per plot, and refreshes every plot on the first frame
// and after every purchase.
// Lives in the level scene, one per level. Main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Subscription.h"

#include <utility>
#include <vector>

namespace furrow {

class GlobalData;
class ILevelData;
class LandPlot;
class UISystem;

class LandPlotController : public engine::Component {
public:
    LandPlotController() = default;
    LandPlotController(const LandPlotController& other)
        : engine::Component(other), _landPlots(other._landPlots), _levelData(other._levelData),
          _globalData(other._globalData) {}

    void Construct(ILevelData& levelData, GlobalData& globalData) {
        _levelData = &levelData;
        _globalData = &globalData;
    }

    const std::vector<engine::Handle<LandPlot>>& LandPlots() const { return _landPlots; }
    // The day's farm is whole: every plot of the level is bought (the moment the level data reports the
    // level's end). False for a level without plots, and once the day's end has forgotten the records.
    bool IsCompleted() const;
    void RefreshAll();
    // The authored list, for levels built in code.
    void SetLandPlots(std::vector<engine::Handle<LandPlot>> plots) { _landPlots = std::move(plots); }

    static void Describe(engine::ContentFields<LandPlotController>& fields) {
        fields.Field("_landPlots", &LandPlotController::_landPlots).Required();
    }

protected:
    // Throws std::invalid_argument for an empty slot in the list or a plot listed twice.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _landPlotPurchased.Dispose(); }
    void Start() override { RefreshAll(); }
    void OnCloned(const engine::CloneMap& map) override {
        for (auto& plot : _landPlots)
            plot = map.Remap(plot);
    }

private:
    std::vector<engine::Handle<LandPlot>> _landPlots;
    ILevelData* _levelData = nullptr;
    GlobalData* _globalData = nullptr;
    engine::Subscription _landPlotPurchased;
};

} // namespace furrow
