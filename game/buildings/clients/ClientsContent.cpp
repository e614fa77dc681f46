/*
 * Hands the content registry the component and settings types of the clients' place; it keeps no
 * state and only fills the registry it is given.
 */
#include "game/buildings/clients/ClientsContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/buildings/clients/Client.h"
#include "game/buildings/clients/Conveyor.h"
#include "game/buildings/clients/ConveyorArea.h"
#include "game/buildings/clients/ConveyorBelt.h"
#include "game/buildings/clients/OrderController.h"
#include "game/buildings/clients/OrderSettings.h"
#include "game/buildings/clients/RewardResource.h"
#include "game/buildings/clients/RewardResourceSettings.h"
#include "game/buildings/clients/RewardWarehouse.h"
#include "game/buildings/clients/Road.h"
// Complete types of every injected service: registration instantiates the injection of each component.
#include "game/frame/GlobalData.h"
#include "game/frame/LevelFlowController.h"
#include "game/services/IHapticService.h"
#include "game/support/PoolManager.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/AnnouncerController.h"
#include "game/ui/JoystickController.h"
#include "game/ui/UIWorldProgressBar.h"

namespace furrow {

// A new component of this place needs a line here, plus includes for its own header and for each
// service its Construct takes, as a forward declaration is not enough for the injection code.
void RegisterClientsContent(engine::ComponentRegistry& registry) {
    registry.Register<Road>();
    registry.Register<ConveyorBelt>();
    registry.Register<Conveyor>();
    registry.Register<ConveyorArea>();
    registry.Register<Client>();
    registry.Register<OrderController>();
    registry.Register<RewardResource>();
    registry.Register<RewardWarehouse>();
    // Settings have their own call: they are shared data injected by reference, as in
    // Client::Construct, not components on scene objects.
    registry.RegisterSettings<OrderSettings>();
    registry.RegisterSettings<RewardResourceSettings>();
}

} // namespace furrow
