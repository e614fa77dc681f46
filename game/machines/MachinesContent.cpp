#include "game/machines/MachinesContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/machines/Backpack.h"
#include "game/machines/StaffSettings.h"
#include "game/machines/UpgradeSettings.h"

namespace furrow {

void RegisterMachinesContent(engine::ComponentRegistry& registry) {
    registry.Register<PlayerBackpack>();
    registry.Register<StaffBackpack>();
    registry.Register<BarnBackpack>();
    registry.RegisterSettings<StaffSettings>();
    registry.RegisterSettings<UpgradeSettings>();
}

} // namespace furrow
