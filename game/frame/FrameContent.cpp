/*
 * Makes the frame's two settings classes known to the component registry; a further settings class
 * needs its own line here.
 */
#include "game/frame/FrameContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/LoadingSettings.h"

namespace furrow {

void RegisterFrameContent(engine::ComponentRegistry& registry) {
    registry.RegisterSettings<LevelSettings>();
    registry.RegisterSettings<LoadingSettings>();
}

} // namespace furrow
