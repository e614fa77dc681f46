// engine/camera/VirtualCamera: one authored shot of a camera rig — what it follows, from which offset,
// what it looks at and with which field of view — and the eased pose it has reached.
// Owns its shot settings and its tracked pose; does not own the render camera (a CameraRig moves that)
// and has no per-frame hook: the rig advances the shots it is showing, so a waiting shot costs nothing.
// Main thread; set targets in any phase, the rig advances it in the frame's late update.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

// Where a camera is, where it looks and how wide it sees.
struct CameraPose {
    Vec3 position{0.0f};
    Quat rotation = kIdentityRotation;
    float fieldOfView = 60.0f; // vertical, degrees
};

// Position and field of view lerp, rotation slerps; `t` 0 gives `from`, 1 gives `to`.
CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t);
// The blend weight a linear progress 0..1 is shown with: slow out of one shot, slow into the next.
float EaseBlend(float progress);

class VirtualCamera : public Component {
public:
    VirtualCamera() = default;
    // A copy keeps the authored shot; its tracked pose starts afresh.
    VirtualCamera(const VirtualCamera& other);

    // ---- what the shot tracks
    // The object followed (null: the shot stands at its own object's position).
    SceneObject* Follow() const { return _follow.Get(); }
    void SetFollow(SceneObject* target);
    // The object looked at (null: the follow target's point; with neither, the own object's rotation).
    SceneObject* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(SceneObject* target);
    // World-space offset from the followed point to the camera.
    Vec3 FollowOffset() const { return _followOffset; }
    void SetFollowOffset(Vec3 offset) { _followOffset = offset; }
    // World-space offset from the looked-at object (or the followed point) to the point aimed at.
    Vec3 LookAtOffset() const { return _lookAtOffset; }
    void SetLookAtOffset(Vec3 offset) { _lookAtOffset = offset; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Seconds the tracked points take to close about two thirds of a gap; 0 tracks rigidly.
    float Damping() const { return _damping; }
    void SetDamping(float seconds) { _damping = seconds < 0 ? 0 : seconds; }

    // ---- pose (the rig drives these)
    // The pose the shot asks for this instant, with no easing.
    CameraPose DesiredPose() const;
    // The pose reached so far.
    const CameraPose& State() const { return _state; }
    // Jumps to the desired pose (a shot that comes into view starts on its target, not where it was left).
    void Snap();
    // Eases the tracked points toward the targets over `deltaTime` seconds.
    void Advance(float deltaTime);

    static void Describe(ContentFields<VirtualCamera>& fields);

protected:
    void OnCloned(const CloneMap& map) override;

private:
    struct Points {
        Vec3 follow;
        Vec3 look;
        bool aims; // false: the shot keeps its own object's rotation
    };
    Points TargetPoints() const;
    CameraPose PoseFrom(const Points& points) const;

    Handle<SceneObject> _follow;
    Handle<SceneObject> _lookAt;
    Vec3 _followOffset{0.0f};
    Vec3 _lookAtOffset{0.0f};
    float _fieldOfView = 60.0f;
    float _damping = 0;

    Points _tracked{Vec3(0.0f), Vec3(0.0f), false};
    CameraPose _state;
};

} // namespace engine
