// game/ui/ShowObjectConfig: one shot the camera can show an object with — a virtual camera of the rig
// whose follow target is set when an object is shown, the rig state that selects it, and whether the
// shot is free. Callers take the first free shot, so consecutive objects alternate between shots and the
// rig blends from one to the next.
#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"

#include <string>

namespace furrow {

class ShowObjectConfig {
public:
    ShowObjectConfig() = default;
    ShowObjectConfig(engine::VirtualCamera* camera, std::string animatorState)
        : ShowObjectCamera(WeakRef(camera)), AnimatorState(std::move(animatorState)) {}

    // The shot; its follow target is set at run time.
    engine::Handle<engine::VirtualCamera> ShowObjectCamera;
    // The name of the rig state that selects this shot.
    std::string AnimatorState;

    bool IsAvailable() const { return _isAvailable; }
    void Toggle(bool isAvailable) { _isAvailable = isAvailable; }

    static void Describe(engine::ContentFields<ShowObjectConfig>& fields) {
        fields.Field("ShowObjectCamera", &ShowObjectConfig::ShowObjectCamera).Required();
        fields.Field("AnimatorState", &ShowObjectConfig::AnimatorState).Required();
    }

private:
    bool _isAvailable = true;
};

} // namespace furrow
