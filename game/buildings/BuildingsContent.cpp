/*
 * Passes each building component type to the registry the caller supplies. The long include list
 * serves that single function: Register is a template, so the classes given to it must be complete
 * here, and so must the services they have injected. A new building component needs its header
 * above and its own line below.
 */
#include "game/buildings/BuildingsContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/buildings/Barn.h"
#include "game/buildings/BuildingsData.h"
#include "game/buildings/CameraZones.h"
#include "game/buildings/Converter.h"
#include "game/buildings/ConverterAreas.h"
#include "game/buildings/Merchant.h"
#include "game/buildings/Staff.h"
#include "game/buildings/UpgradeBuilding.h"
#include "game/buildings/WaterStation.h"
// Complete types of every injected service: registration instantiates the injection of each component.
#include "game/frame/GlobalData.h"
#include "game/services/IHapticService.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/CameraController.h"
#include "game/ui/JoystickController.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIWorldProgressBar.h"
#include "game/ui/hud/UIWorldConverterBar.h"
#include "game/ui/hud/UIWorldHarvestContainer.h"
#include "game/ui/hud/UIWorldMerchantBubble.h"

namespace furrow {

void RegisterBuildingsContent(engine::ComponentRegistry& registry) {
    registry.Register<Barn>();
    registry.Register<Merchant>();
    registry.Register<WaterStation>();
    registry.Register<Staff>();
    registry.Register<BuildingsData>();
    registry.Register<FarmBaseArea>();
    registry.Register<FieldsArea>();
    registry.Register<ClientsArea>();
    registry.Register<Converter>();
    // The converter's store and its two areas are components in their own right, so registering
    // Converter does not cover them.
    registry.Register<ConverterBackpack>();
    registry.Register<ConverterActivationArea>();
    registry.Register<ConverterCollectionArea>();
    registry.Register<UpgradeBuilding>();
}

} // namespace furrow
