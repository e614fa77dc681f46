// The loading screen of the first scene: brings up "UICommon", then the level the player's progress
// calls for, keeps the screen up for at least LoadingSettings.LoadingTime with the bar filling evenly,
// fades its layers out one after another and removes itself.
#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LoadingSettings.h"

#include <string_view>
#include <vector>

namespace furrow {

class StartupManager : public engine::Component {
public:
    static constexpr std::string_view MainUI = "UICommon";

    void Construct(LoadingSettings& loadingSettings, LevelFlowController& levelFlowController,
                   engine::SceneManager& scenes, engine::ContentLibrary& content);

    static void Describe(engine::ComponentFields<StartupManager>& fields);

protected:
    void Start() override;

private:
    engine::Task<> StartupAsync(engine::CancellationToken token);
    void SetFill(float amount);

    engine::Handle<engine::UiImage> _loadingProgress;
    std::vector<engine::Handle<engine::CanvasGroup>> _fadeGroups;
    LoadingSettings* _loadingSettings = nullptr;
    LevelFlowController* _levelFlowController = nullptr;
    engine::SceneManager* _scenes = nullptr;
    engine::ContentLibrary* _content = nullptr;
    engine::Routine _routine;
};

} // namespace furrow
