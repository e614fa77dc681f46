/*
 * Registers the interface's component types with the engine's registry, so that content can create
 * them: tween controllers, buttons, the window system with its overlays and world widgets, and the
 * touch stick. It is one flat list that keeps no state of its own.
 */
#include "game/ui/InterfaceContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/AnnouncerController.h"
#include "game/ui/BounceButton.h"
#include "game/ui/ChildLoopedTweenController.h"
#include "game/ui/ChildStartTweenController.h"
#include "game/ui/EmptyGraphics.h"
#include "game/ui/InGameUISystem.h"
#include "game/ui/Joystick.h"
#include "game/ui/KeepOnScreenPanel.h"
#include "game/ui/SelfLoopedTweenController.h"
#include "game/ui/SelfSingleStartTweenController.h"
#include "game/ui/ToggleColorButton.h"
#include "game/ui/UIAnnouncer.h"
#include "game/ui/UIFader.h"
#include "game/ui/UIOverlayMessage.h"
#include "game/ui/UISystem.h"
#include "game/ui/UITutorialMessage.h"
#include "game/ui/UIWorldProgressBar.h"
#include "game/ui/WorldButton.h"

namespace furrow {

void RegisterInterfaceContent(engine::ComponentRegistry& registry) {
    registry.Register<SelfTweenController>();
    // The base has an entry beside its derived types because it works alone: it plays on demand,
    // where ChildStartTweenController and ChildLoopedTweenController act from OnEnable.
    registry.Register<ChildTweenController>();
    registry.Register<SelfSingleStartTweenController>();
    registry.Register<ChildStartTweenController>();
    registry.Register<SelfLoopedTweenController>();
    registry.Register<ChildLoopedTweenController>();
    registry.Register<BounceButton>();
    registry.Register<ToggleButton>();
    registry.Register<ToggleColorButton>();
    registry.Register<EmptyGraphics>();
    registry.Register<UISystem>();
    registry.Register<UIFader>();
    registry.Register<UIOverlayMessage>();
    registry.Register<UITutorialMessage>();
    registry.Register<UIWorldProgressBar>();
    registry.Register<WorldButton>();
    registry.Register<KeepOnScreenPanel>();
    registry.Register<InGameUISystem>();
    registry.Register<UIAnnouncer>();
    registry.Register<AnnouncerController>();
    // Both sticks have an entry: UIJoystick takes over Joystick's fields through Inherit, then
    // adds its own.
    registry.Register<Joystick>();
    registry.Register<UIJoystick>();
}

} // namespace furrow
