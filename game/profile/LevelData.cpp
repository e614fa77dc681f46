#include "game/profile/LevelData.h"

#include "game/profile/Saturating.h"

#include <stdexcept>
#include <string>

namespace furrow {

void LevelData::Construct(LoadStorageDataCommand::Factory& loadCommandFactory,
                          SaveStorageDataCommand::Factory& saveCommandFactory, IHapticService& hapticService,
                          IAnalyticsService& analyticsService) {
    StorageObject::Construct(loadCommandFactory, saveCommandFactory);
    _hapticService = &hapticService;
    _analyticsService = &analyticsService;
}

// The list is the record's own, so every change to an entry is already in the next save.
std::vector<LandPlotConfig>& LevelData::LandPlotConfigs() {
    return ConcreteData()->PlantingFieldConfigs;
}

void LevelData::SetLandPlotConfigs(std::vector<LandPlotConfig> configs) {
    ConcreteData()->PlantingFieldConfigs = std::move(configs);
}

LandPlotConfig& LevelData::Entry(int index) {
    std::vector<LandPlotConfig>& configs = LandPlotConfigs();
    if (index < 0 || static_cast<std::size_t>(index) >= configs.size())
        throw std::out_of_range("no land plot " + std::to_string(index) + " in a level of " +
                                std::to_string(configs.size()));
    return configs[static_cast<std::size_t>(index)];
}

const LandPlotConfig& LevelData::Entry(int index) const {
    return const_cast<LevelData*>(this)->Entry(index);
}

void LevelData::Prepare(const std::vector<PriceData>& landPlotUnlockPrices) {
    std::vector<LandPlotConfig>& configs = LandPlotConfigs();
    configs.clear();
    for (std::size_t i = 0; i < landPlotUnlockPrices.size(); ++i)
        configs.emplace_back(static_cast<std::int32_t>(i), landPlotUnlockPrices[i].IntegerCount());
    Save();
}

const LandPlotConfig& LevelData::GetLandPlotConfig(int index) const {
    return Entry(index);
}

void LevelData::TryPurchaseLandPlot(int index, int amount) {
    LandPlotConfig& entry = Entry(index);
    entry._donatedCount = SaturatingAdd(entry._donatedCount, amount);
    if (entry.IsPurchased()) {
        _landPlotPurchased.Invoke(index);
        if (_analyticsService)
            _analyticsService->TrackCheckpointEvent(std::to_string(index));
    }
    if (amount > 0) {
        if (_hapticService)
            _hapticService->PlayConstant(0.01f, 0.0f, 0.008f);
        bool allPurchased = true;
        for (const LandPlotConfig& config : LandPlotConfigs())
            allPurchased = allPurchased && config.IsPurchased();
        if (allPurchased && _analyticsService)
            _analyticsService->TrackEnd();
    }
    Save();
}

bool LevelData::IsLandPlotPurchased(int index) const {
    return Entry(index).IsPurchased();
}

void LevelData::SetPlantingState(int index, SowingStateType state) {
    Entry(index)._sowingStateType = state;
    Save();
}

void LevelData::Reset() {
    LandPlotConfigs().clear();
    Save();
}

void LevelData::Initialize() {
    Load();
}

void LevelData::Dispose() {
    Save();
}

} // namespace furrow
