// The state of the current level's land plots: prices, payments and the stage each field was last in.
#pragma once

#include "engine/di/Lifecycle.h"
#include "game/frame/ILevelData.h"
#include "game/profile/LevelDataStorageData.h"
#include "game/profile/StorageObject.h"
#include "game/services/IAnalyticsService.h"
#include "game/services/IHapticService.h"
#include "game/support/SubscribersContainer.h"

namespace furrow {

class LevelData final : public StorageObject<LevelDataStorageData>,
                        public ILevelData,
                        public engine::IInitializable,
                        public engine::IDisposable {
public:
    void Construct(LoadStorageDataCommand::Factory& loadCommandFactory,
                   SaveStorageDataCommand::Factory& saveCommandFactory, IHapticService& hapticService,
                   IAnalyticsService& analyticsService);

    // ---- ILevelData
    const engine::EventStream<int>& LandPlotPurchased() const override { return _landPlotPurchased; }
    std::vector<LandPlotConfig>& LandPlotConfigs() override;
    void SetLandPlotConfigs(std::vector<LandPlotConfig> configs) override;
    void Prepare(const std::vector<PriceData>& landPlotUnlockPrices) override;
    const LandPlotConfig& GetLandPlotConfig(int index) const override;
    void TryPurchaseLandPlot(int index, int amount) override;
    bool IsLandPlotPurchased(int index) const override;
    void SetPlantingState(int index, SowingStateType state) override;
    void Reset() override;

    // ---- lifecycle
    void Initialize() override;
    void Dispose() override;
    // Reads the document again (after a wipe: no plot records until the level prepares them).
    void Reload() { LoadAfresh(); }

private:
    LandPlotConfig& Entry(int index);
    const LandPlotConfig& Entry(int index) const;

    SubscribersContainer _container;
    IHapticService* _hapticService = nullptr;
    IAnalyticsService* _analyticsService = nullptr;
    engine::Event<int> _landPlotPurchased;
};

} // namespace furrow
