/*
 * Makes the land plot types known to the content loader by entering one settings type and three
 * components in the registry it is handed. It keeps no state of its own.
 */
#include "game/fields/plots/PlotsContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/fields/plots/LandPlotSettings.h"
#include "game/fields/plots/PurchaseLandPlotArea.h"
#include "game/fields/plots/PurchasingLandPlotController.h"
// Complete types of every injected service: registration instantiates the injection of each component.
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/LevelFlowController.h"
#include "game/profile/ITutorialData.h"
#include "game/profile/IUser.h"
#include "game/profile/Storage.h"
#include "game/services/IHapticService.h"
#include "game/support/AudioManager.h"
#include "game/ui/CameraController.h"
#include "game/ui/JoystickController.h"
#include "game/ui/UIWorldProgressBar.h"

namespace furrow {

void RegisterPlotsContent(engine::ComponentRegistry& registry) {
    // Settings have a call of their own because they are one shared object, not a component on a
    // scene object. A new component here also needs the headers of the services its Construct
    // takes.
    registry.RegisterSettings<LandPlotSettings>();
    registry.Register<LandPlot>();
    registry.Register<LandPlotController>();
    registry.Register<PurchaseLandPlotArea>();
    registry.Register<PurchasingLandPlotController>();
}

} // namespace furrow
