// The installer of a level scene: what the level needs around its authored objects before play. It
// builds the camera rig from CameraRigSettings around the level's player. The land plots are the land
// plot controller's.
// Lives in the level scene. Main thread; works when the level's objects wake.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"

namespace engine {
class ContentLibrary;
}

namespace furrow {

class PlayerController;

class LevelSceneInstaller : public engine::Component {
public:
    LevelSceneInstaller() = default;

    void Construct(engine::ContentLibrary& content) { _content = &content; }

    static void Describe(engine::ContentFields<LevelSceneInstaller>& fields);

protected:
    void Awake() override;

private:
    void BuildCameraRig();

    // ---- authored
    PlayerController* _player = nullptr;

    engine::ContentLibrary* _content = nullptr;
};

} // namespace furrow
