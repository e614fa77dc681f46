#include "game/profile/LevelData.h"

#include "engine/base/Log.h"
#include "game/profile/Saturating.h"

#include <algorithm>
#include <optional>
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

// A content update may add plots, drop them or reorder the stored list: each stored record goes back to
// the plot its Index names, plots without one start afresh, and records of no plot of this level (a plot
// an update took away, a second record of one plot) are kept after them, untouched, so nothing the
// player paid is ever lost.
void LevelData::Prepare(const std::vector<PriceData>& landPlotUnlockPrices) {
    std::vector<LandPlotConfig>& configs = LandPlotConfigs();
    const std::size_t plots = landPlotUnlockPrices.size();
    std::vector<std::optional<LandPlotConfig>> matched(plots);
    std::vector<LandPlotConfig> others;
    for (const LandPlotConfig& stored : configs) {
        const auto index = static_cast<std::size_t>(stored.Index());
        if (stored.Index() >= 0 && index < plots && !matched[index])
            matched[index] = stored;
        else
            others.push_back(stored);
    }
    std::stable_sort(others.begin(), others.end(),
                     [](const LandPlotConfig& a, const LandPlotConfig& b) { return a.Index() < b.Index(); });
    configs.clear();
    for (std::size_t i = 0; i < plots; ++i) {
        const std::int32_t price = landPlotUnlockPrices[i].IntegerCount();
        if (!matched[i]) {
            configs.emplace_back(static_cast<std::int32_t>(i), price);
            continue;
        }
        LandPlotConfig& config = configs.emplace_back(*matched[i]);
        // A record without a price would count as bought for nothing.
        if (config._purchasePrice < 0) {
            engine::LogWarning("profile: land plot " + std::to_string(i) + " had no valid price (" +
                               std::to_string(config._purchasePrice) + "); read as the authored " +
                               std::to_string(price));
            config._purchasePrice = price;
        }
    }
    configs.insert(configs.end(), others.begin(), others.end());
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
