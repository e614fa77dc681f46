/*
 * Makes the crop and tile settings and the field components known to the content registry, so that
 * content can name them; settings go through a call of their own, apart from the components.
 */
#include "game/fields/FieldsContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/fields/CollectedHarvest.h"
#include "game/fields/ConnectedPlantingField.h"
#include "game/fields/FieldSign.h"
#include "game/fields/FruitItem.h"
#include "game/fields/GrowingHarvest.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/PlantingBubble.h"
#include "game/fields/PlantingField.h"
#include "game/fields/RecycledHarvest.h"
#include "game/fields/SowingTile.h"
#include "game/fields/SowingTileSettings.h"

namespace furrow {

void RegisterFieldsContent(engine::ComponentRegistry& registry) {
    registry.RegisterSettings<HarvestSettings>();
    registry.RegisterSettings<SowingTileSettings>();
    registry.Register<SowingTile>();
    registry.Register<PlantingField>();
    // Field itself is not listed: its ParentField is pure virtual, so no object of that class can
    // be made.
    registry.Register<ConnectedPlantingField>();
    registry.Register<FieldSign>();
    registry.Register<PlantingBubble>();
    registry.Register<FruitItem>();
    registry.Register<GrowingHarvest>();
    registry.Register<CollectedHarvest>();
    registry.Register<RecycledHarvest>();
}

} // namespace furrow
