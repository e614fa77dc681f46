// engine/camera/CameraRig: the brain of a camera rig — an animator on the rig's object picks the state,
// each state names one VirtualCamera (its shot), and the rig moves one render Camera to the live shot,
// blending from the old shot to the new one over the animator's transition.
// Owns the state → shot table and the blended pose; not the animator (an AnimatorComponent on the same
// object), the shots or the render camera. Main thread: the animator steps in the frame update, the rig
// follows in the late update, after the objects it films have moved.
#pragma once

#include "engine/anim/AnimatorComponent.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CameraRigShot {
    std::string State;          // the animator state that selects the shot
    Handle<VirtualCamera> Shot; // the virtual camera it shows

    static void Describe(ContentFields<CameraRigShot>& fields);
};

class CameraRig : public Component {
public:
    CameraRig() = default;
    // A copy keeps its output and shots (remapped inside a copied tree); the blend starts afresh.
    CameraRig(const CameraRig& other);

    // ---- authoring
    Camera* Output() const { return _output.Get(); }
    void SetOutput(Camera* camera) { _output = WeakRef(camera); }
    // Maps a state to its shot; naming a state again replaces its shot.
    void AddShot(std::string state, VirtualCamera& camera);
    const std::vector<CameraRigShot>& Shots() const { return _shots; }
    VirtualCamera* ShotFor(std::string_view state) const;

    // ---- what the rig shows
    // The shot being moved to: the incoming one while blending, else the current state's. Null when the
    // state has no shot (the camera then holds where it was).
    VirtualCamera* LiveCamera() const;
    bool IsBlending() const;
    // The pose given to the output at the last refresh.
    const CameraPose& Pose() const { return _pose; }

    // Advances the shots in view and moves the output; the late update calls it every frame. Without
    // an animator the camera holds where it is.
    void Refresh(float deltaTime);

    static void Describe(ContentFields<CameraRig>& fields);

protected:
    void Start() override { Refresh(0); }
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    const Animator* FindAnimator() const;
    VirtualCamera* ShotForState(const Animator& animator, int state) const;
    CameraPose OutputPose() const;

    Handle<Camera> _output;
    std::vector<CameraRigShot> _shots;
    std::vector<const VirtualCamera*> _shown; // shots that had weight at the last refresh
    CameraPose _pose;
    CameraPose _held; // the pose when the animator's states last changed: where a state without a shot stands
    int _current = -1;
    int _next = -1;
    bool _hasPose = false;
};

} // namespace engine
