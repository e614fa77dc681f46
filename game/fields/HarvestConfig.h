// The economy of one crop: its price and how much a harvested tile yields.
#pragma once

#include "game/frame/HarvestType.h"
#include "game/frame/Range.h"

#include <cstdint>

namespace furrow {

struct HarvestConfig {
    HarvestType Type = HarvestType::Wheat;
    std::int32_t SellingPrice = 0;    // money for one unit
    Range<std::int32_t> HarvestCount; // units per harvested tile, both ends included
    std::int32_t ConvertRatio = 0;    // authored for the designers' sheet; no rule reads it

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("Type", self.Type);
        fields.Field("SellingPrice", self.SellingPrice);
        fields.Field("HarvestCount", self.HarvestCount);
        fields.Field("ConvertRatio", self.ConvertRatio);
    }
};

} // namespace furrow
