// The templates the pools know by name. A settings asset (content/settings/PoolSettings.json); a
// template the content leaves out is an empty reference.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"

namespace furrow {

class PoolSettings {
public:
    engine::TemplateRef PooledAudio;
    engine::TemplateRef Client;
    engine::TemplateRef CollectedHarvest;
    engine::TemplateRef FruitItem;

    static void Describe(engine::ContentFields<PoolSettings>& fields) {
        fields.Field("PooledAudio", &PoolSettings::PooledAudio);
        fields.Field("Client", &PoolSettings::Client);
        fields.Field("CollectedHarvest", &PoolSettings::CollectedHarvest);
        fields.Field("FruitItem", &PoolSettings::FruitItem);
    }
};

} // namespace furrow
