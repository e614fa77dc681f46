#include "game/frame/startup/ContentValidation.h"

#include "engine/content/ContentLibrary.h"
#include "game/frame/startup/StartupManager.h"

#include <string>

namespace furrow {

void ValidateContent(engine::ContentLibrary& content, std::string_view startScene) {
    content.CheckAll();
    for (std::string_view scene : {startScene, StartupManager::MainUI})
        if (!content.HasScene(scene))
            throw engine::ContentError(content.DisplayFile("scenes", scene), "",
                                       "the game opens the scene \"" + std::string(scene) +
                                           "\", but its file does not exist");
    // Settings have no defaults in code: every class the game registers is loaded by some part of it.
    for (const engine::SettingsInfo* settings : content.Registry().Settings())
        if (!content.HasSettings(settings->name))
            throw engine::ContentError(content.DisplayFile("settings", settings->name), "",
                                       "the settings of " + settings->name + " are missing");
}

} // namespace furrow
