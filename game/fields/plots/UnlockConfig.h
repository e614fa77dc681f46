// What a land plot costs and what must be bought before it is offered: authored on the plot (and on an
// area with conditions of its own).
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/PriceData.h"

#include <vector>

namespace furrow {

class ILevelData;
class LandPlot;

class UnlockConditionConfig {
public:
    // The owner hands over the level data at its creation.
    void Setup(ILevelData& levelData) { _levelData = &levelData; }
    // The required plot is bought, or the condition holds by default.
    bool IsAvailable() const;

    LandPlot* RequiredPlot() const { return _landPlot.Get(); }
    bool IsAvailableByDefault() const { return _isAvailableByDefault; }

    static void Describe(engine::ContentFields<UnlockConditionConfig>& fields) {
        fields.Field("_landPlot", &UnlockConditionConfig::_landPlot);
        fields.Field("_isAvailableByDefault", &UnlockConditionConfig::_isAvailableByDefault);
    }

    engine::Handle<LandPlot> _landPlot;
    bool _isAvailableByDefault = false;

private:
    ILevelData* _levelData = nullptr;
};

struct UnlockConfig {
    ::furrow::PriceData PriceData;
    std::vector<UnlockConditionConfig> UnlockConditions;

    static void Describe(engine::ContentFields<UnlockConfig>& fields) {
        fields.Field("PriceData", &UnlockConfig::PriceData);
        fields.Field("UnlockConditions", &UnlockConfig::UnlockConditions);
    }
};

// All of `conditions` hold, tested in order up to the first that does not (none counts as met).
bool AreUnlockConditionsMet(const std::vector<UnlockConditionConfig>& conditions);

} // namespace furrow
