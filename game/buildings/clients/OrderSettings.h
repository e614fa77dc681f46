// The clients' orders: how soon and how often clients come, how big an order is, which products are
// asked for how often, and the pause between two payments of one client.
// A settings asset (content/settings/OrderSettings.json). Main thread.
#pragma once

#include "engine/content/ContentChecks.h"
#include "engine/content/ContentFields.h"
#include "engine/curve/Curve.h"
#include "game/frame/HarvestType.h"
#include "game/frame/Range.h"
#include "game/frame/RangeContent.h"

#include <vector>

namespace furrow {

// How often a product is asked for, among those the farm can make at the moment.
struct OrderWeightConfig {
    HarvestType Type = HarvestType::Wheat;
    float Weight = 1;

    static void Describe(engine::ContentFields<OrderWeightConfig>& fields) {
        fields.Field("Type", &OrderWeightConfig::Type).Required();
        fields.Field("Weight", &OrderWeightConfig::Weight).Required().Check(engine::checks::AtLeast(0.0f));
    }
};

class OrderSettings {
public:
    Range<int> ResourceCountInBarn;                                  // authored; nothing reads it
    Range<int> OrderResourceCount;                                   // items in one order, both ends included
    engine::Curve OrderResourceCountCurve = engine::Curve::Linear(); // authored; nothing reads it
    Range<float> InitialClientSpawnDelay; // seconds before the first client of a level
    Range<float> ClientSpawnDelay;        // seconds between two clients
    float MoneySpawnDelay = 0.2f;         // seconds between two payments of one client
    std::vector<OrderWeightConfig> OrderWeights;

    // The weight of `type`; 0 for a product the settings do not list.
    float GetWeight(HarvestType type) const {
        for (const OrderWeightConfig& config : OrderWeights)
            if (config.Type == type)
                return config.Weight;
        return 0;
    }

    static void Describe(engine::ContentFields<OrderSettings>& fields) {
        fields.Field("ResourceCountInBarn", &OrderSettings::ResourceCountInBarn);
        fields.Field("OrderResourceCount", &OrderSettings::OrderResourceCount).Required();
        fields.Field("OrderResourceCountCurve", &OrderSettings::OrderResourceCountCurve);
        fields.Field("InitialClientSpawnDelay", &OrderSettings::InitialClientSpawnDelay).Required();
        fields.Field("ClientSpawnDelay", &OrderSettings::ClientSpawnDelay).Required();
        fields.Field("MoneySpawnDelay", &OrderSettings::MoneySpawnDelay)
            .Required()
            .Check(engine::checks::AtLeast(0.0f));
        fields.Field("OrderWeights", &OrderSettings::OrderWeights).Required();
    }
};

} // namespace furrow
