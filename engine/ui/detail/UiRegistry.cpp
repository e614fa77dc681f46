/*
 * Keeps the two process-wide lists as function-local statics, so each is built when it is first
 * asked for.
 */
#include "engine/ui/detail/UiRegistry.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine::detail {

UiRegistry<Canvas>& RunningCanvases() {
    static UiRegistry<Canvas> registry;
    return registry;
}

UiRegistry<GraphicRaycaster>& RunningRaycasters() {
    static UiRegistry<GraphicRaycaster> registry;
    return registry;
}

} // namespace engine::detail
