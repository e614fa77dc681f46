// A converter's recipe: the inputs of one batch (at most five, as many as its bar has rows), the product
// and how many a batch makes, how many products it stores, and its two durations.
#pragma once

#include "engine/content/ContentFields.h"
#include "game/frame/HarvestType.h"

#include <cstdint>
#include <vector>

namespace furrow {

struct RecipeConfig {
    // One ingredient or the product: a crop and how many.
    struct HarvestConfig {
        furrow::HarvestType HarvestType = furrow::HarvestType::Wheat;
        std::int32_t Count = 1;

        static void Describe(engine::ContentFields<HarvestConfig>& fields) {
            fields.Field("HarvestType", &HarvestConfig::HarvestType).Required();
            fields.Field("Count", &HarvestConfig::Count).Required();
        }
    };

    static constexpr int MaxInputs = 5;

    std::vector<HarvestConfig> Input;
    HarvestConfig Output;
    std::int32_t Capacity = 0; // production waits while the product count is at or above it
    float DeliveryTime = 1;    // seconds of one unloading cycle in the input area
    float ProcessingTime = 1;  // seconds of one batch

    static void Describe(engine::ContentFields<RecipeConfig>& fields) {
        fields.Field("Input", &RecipeConfig::Input).Required();
        fields.Field("Output", &RecipeConfig::Output).Required();
        fields.Field("Capacity", &RecipeConfig::Capacity).Required();
        fields.Field("DeliveryTime", &RecipeConfig::DeliveryTime).Required();
        fields.Field("ProcessingTime", &RecipeConfig::ProcessingTime).Required();
    }
};

} // namespace furrow
