#include "game/frame/startup/ContentValidation.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/FrameLoop.h"
#include "game/frame/startup/StartupManager.h"
#include "game/frame/startup/UICommonSceneInstaller.h"

#include <string>

namespace furrow {

namespace {

// The shared interface scene binds its window system, stick and counters for everything built after it:
// without its installer, or with the installer after objects that receive those, they could not start.
void CheckInterfaceInstaller(engine::ContentLibrary& content) {
    engine::FrameLoop loop;
    engine::SceneManager scenes(loop);
    engine::SceneObject& root = scenes.CreateScene("Check").CreateObject("Check", false);
    content.BuildScene(StartupManager::MainUI, root);
    const std::string file = content.DisplayFile("scenes", StartupManager::MainUI);
    const std::string installer = engine::ContentTypeName<UICommonSceneInstaller>();
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        if (!root.Child(i).GetComponentInChildren<UICommonSceneInstaller>(true))
            continue;
        if (i == 0 && root.Child(0).GetComponent<UICommonSceneInstaller>())
            return;
        throw engine::ContentError(file, "/" + root.Child(i).Name(),
                                   "the " + installer +
                                       " must be on the scene's first object, before the "
                                       "objects that receive what it binds");
    }
    throw engine::ContentError(file, "",
                               "no object carries the " + installer +
                                   "; the windows, the stick and the counters would have nothing bound");
}

} // namespace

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
    CheckInterfaceInstaller(content);
}

} // namespace furrow
