// The economy of one crop: its price and how much a harvested tile yields.
#pragma once

#include "engine/content/ContentChecks.h"

#include "engine/content/ContentFields.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/HarvestType.h"
#include "game/frame/Range.h"

#include <cstdint>

namespace furrow {

struct HarvestConfig {
    HarvestType Type = HarvestType::Wheat;
    std::int32_t SellingPrice = 0;    // money for one unit
    Range<std::int32_t> HarvestCount; // units per harvested tile, both ends included
    std::int32_t ConvertRatio = 0;    // authored for the designers' sheet; no rule reads it

    static void Describe(engine::ContentFields<HarvestConfig>& fields) {
        fields.Field("Type", &HarvestConfig::Type).Required();
        fields.Field("SellingPrice", &HarvestConfig::SellingPrice).Check(engine::checks::AtLeast(0));
        fields.Field("HarvestCount", &HarvestConfig::HarvestCount).Check(engine::checks::AtLeast(0));
        fields.Field("ConvertRatio", &HarvestConfig::ConvertRatio);
    }
};

} // namespace furrow
