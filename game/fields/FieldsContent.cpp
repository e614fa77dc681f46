#include "game/fields/FieldsContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/fields/HarvestSettings.h"

namespace furrow {

void RegisterFieldsContent(engine::ComponentRegistry& registry) {
    registry.RegisterSettings<HarvestSettings>();
}

} // namespace furrow
