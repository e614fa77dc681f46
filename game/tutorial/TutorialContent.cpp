#include "game/tutorial/TutorialContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialController.h"
// Complete types of every injected service: registration instantiates the injection of each component.
#include "game/fields/plots/LandPlot.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/LevelFlowController.h"
#include "game/profile/ITutorialData.h"
#include "game/services/IAnalyticsService.h"
#include "game/ui/UITutorialMessage.h"

namespace furrow {

void RegisterTutorialContent(engine::ComponentRegistry& registry) {
    registry.Register<TutorialArrow>();
    registry.Register<TutorialController>();
}

} // namespace furrow
