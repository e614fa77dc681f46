/*
 * Turns a shot's targets into a camera pose in two steps: TargetPoints samples the scene into a
 * follow point and a look point, and PoseFrom builds position, rotation and field of view from
 * such a pair. DesiredPose passes fresh points straight through, while Snap and Advance keep them
 * in _tracked, at once or eased, and store the result in _state. Because the points are eased and
 * not the pose, a changed follow offset or field of view shows in full at the next Advance, while
 * a changed look-at offset eases in with its point.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    CameraPose pose;
    pose.position = glm::mix(from.position, to.position, t);
    pose.rotation = glm::slerp(from.rotation, to.rotation, t);
    pose.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * t;
    return pose;
}

float EaseBlend(float progress) {
    // Clamped because the cubic leaves 0..1 outside that range. A progress of 0.25 gives 0.0625 *
    // 2.5 = 0.156, and 0.5 stays 0.5.
    float t = std::clamp(progress, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// _tracked and _state are left out on purpose of the list, so they take their defaults. The
// handles still name the source's targets until OnCloned remaps them.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Component(other), _follow(other._follow), _lookAt(other._lookAt), _followOffset(other._followOffset),
      _lookAtOffset(other._lookAtOffset), _fieldOfView(other._fieldOfView), _damping(other._damping) {}

void VirtualCamera::OnCloned(const CloneMap& map) {
    _follow = map.Remap(_follow);
    _lookAt = map.Remap(_lookAt);
}

void VirtualCamera::SetFollow(SceneObject* target) {
    _follow = target ? target->Weak() : Handle<SceneObject>();
}

void VirtualCamera::SetLookAt(SceneObject* target) {
    _lookAt = target ? target->Weak() : Handle<SceneObject>();
}

VirtualCamera::Points VirtualCamera::TargetPoints() const {
    SceneObject* follow = _follow.Get();
    Points points;
    points.follow = follow ? follow->GetTransform().Position() : GetTransform().Position();
    if (SceneObject* look = _lookAt.Get()) {
        points.look = look->GetTransform().Position() + _lookAtOffset;
        points.aims = true;
    } else {
        // Filled even when the shot does not aim, so the tracked look point stays defined;
        // PoseFrom then ignores it.
        points.look = points.follow + _lookAtOffset;
        points.aims = follow != nullptr;
    }
    return points;
}

CameraPose VirtualCamera::PoseFrom(const Points& points) const {
    CameraPose pose;
    pose.position = points.follow + _followOffset;
    pose.fieldOfView = _fieldOfView;
    Vec3 aim = points.look - pose.position;
    // The squared length is tested, so 1e-8 means a distance of 0.0001; a shorter aim has no
    // usable direction.
    if (!points.aims)
        pose.rotation = GetTransform().Rotation();
    else if (glm::dot(aim, aim) > 1e-8f)
        pose.rotation = LookRotation(aim);
    else
        pose.rotation = _state.rotation; // standing on the aim point: keep the last heading
    return pose;
}

CameraPose VirtualCamera::DesiredPose() const {
    return PoseFrom(TargetPoints());
}

void VirtualCamera::Snap() {
    _tracked = TargetPoints();
    _state = PoseFrom(_tracked);
}

void VirtualCamera::Advance(float deltaTime) {
    Points target = TargetPoints();
    // The exponential makes easing independent of frame rate: two half steps leave the same gap as
    // one whole step. With damping 0.5 and a step of 0.5 seconds, k is 1 - 1/e, about 0.63. A
    // negative step counts as 0 and moves nothing.
    float k = _damping > 0 ? 1.0f - std::exp(-std::max(deltaTime, 0.0f) / _damping) : 1.0f;
    if (!_tracked.aims && target.aims)
        _tracked.look = target.look; // a newly given aim starts on its target
    _tracked.follow += (target.follow - _tracked.follow) * k;
    _tracked.look += (target.look - _tracked.look) * k;
    // Set only after the test above, which needs the flag from the previous step.
    _tracked.aims = target.aims;
    _state = PoseFrom(_tracked);
}

void VirtualCamera::Describe(ContentFields<VirtualCamera>& fields) {
    fields.Field("Follow", &VirtualCamera::_follow);
    fields.Field("LookAt", &VirtualCamera::_lookAt);
    fields.Field("FollowOffset", &VirtualCamera::_followOffset);
    fields.Field("LookAtOffset", &VirtualCamera::_lookAtOffset);
    fields.Field("FieldOfView", &VirtualCamera::_fieldOfView);
    fields.Field("Damping", &VirtualCamera::_damping);
}

} // namespace engine
