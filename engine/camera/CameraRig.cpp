/*
 * Drives one output camera from an animator: each state name selects a shot, and a transition
 * between states blends their poses. Every late update advances the shots in view, works out the
 * pose, writes it to the output camera and tells the render world what to keep in sight. The pose
 * is kept between frames, so a state with no shot has something to hold or blend from.
 */
#include "engine/camera/CameraRig.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>

namespace engine {

void CameraRigShot::Describe(ContentFields<CameraRigShot>& fields) {
    fields.Field("State", &CameraRigShot::State).Required();
    fields.Field("Shot", &CameraRigShot::Shot).Required();
}

// Copies only the authored fields; the current pose, the held pose and the list of shown shots are
// left out. The copied references go through the clone map in OnCloned.
CameraRig::CameraRig(const CameraRig& other)
    : Component(other), _output(other._output), _shots(other._shots) {}

void CameraRig::OnCloned(const CloneMap& map) {
    _output = map.Remap(_output);
    for (CameraRigShot& shot : _shots)
        shot.Shot = map.Remap(shot.Shot);
}

// A state already listed gets its camera replaced, since ShotFor stops at the first match and a
// second entry would never be found.
void CameraRig::AddShot(std::string state, VirtualCamera& camera) {
    for (CameraRigShot& shot : _shots) {
        if (shot.State == state) {
            shot.Shot = WeakRef(&camera);
            return;
        }
    }
    _shots.push_back({std::move(state), WeakRef(&camera)});
}

VirtualCamera* CameraRig::ShotFor(std::string_view state) const {
    for (const CameraRigShot& shot : _shots)
        if (shot.State == state)
            return shot.Shot.Get();
    return nullptr;
}

const Animator* CameraRig::FindAnimator() const {
    const AnimatorComponent* component = GetComponent<AnimatorComponent>();
    return component ? component->GetAnimator() : nullptr;
}

VirtualCamera* CameraRig::ShotForState(const Animator& animator, int state) const {
    if (state < 0)
        return nullptr;
    return ShotFor(animator.Controller().states[state].name);
}

// During a transition this is already the incoming state's shot, or null if that state has none.
VirtualCamera* CameraRig::LiveCamera() const {
    const Animator* animator = FindAnimator();
    if (!animator)
        return nullptr;
    return ShotForState(*animator, animator->IsInTransition() ? animator->NextStateIndex()
                                                              : animator->CurrentStateIndex());
}

bool CameraRig::IsBlending() const {
    const Animator* animator = FindAnimator();
    return animator && animator->IsInTransition();
}

CameraPose CameraRig::OutputPose() const {
    CameraPose pose;
    if (const Camera* output = _output.Get()) {
        pose.position = output->GetTransform().Position();
        pose.rotation = output->GetTransform().Rotation();
        pose.fieldOfView = output->FieldOfView();
    }
    return pose;
}

void CameraRig::LateUpdate() {
    Refresh(GetTime().deltaTime);
}

void CameraRig::Refresh(float deltaTime) {
    const Animator* animator = FindAnimator();
    if (!animator)
        return;
    VirtualCamera* from = ShotForState(*animator, animator->CurrentStateIndex());
    VirtualCamera* to =
        animator->IsInTransition() ? ShotForState(*animator, animator->NextStateIndex()) : nullptr;

    // At most two shots: a fixed pair instead of a list made every frame.
    const VirtualCamera* shown[2] = {nullptr, nullptr};
    size_t shownCount = 0;
    // When both states use the same camera it is taken once, so it does not advance twice in a
    // frame.
    for (VirtualCamera* shot : {from, to}) {
        if (!shot || std::find(shown, shown + shownCount, shot) != shown + shownCount)
            continue;
        // A shot that was out of view starts on its target; one in view eases after it.
        if (std::find(_shown.begin(), _shown.end(), shot) == _shown.end())
            shot->Snap();
        else
            shot->Advance(deltaTime);
        shown[shownCount++] = shot;
    }
    // Replaced only after the loop, which compares against the shots of the previous refresh.
    _shown.assign(shown, shown + shownCount);

    // The first refresh starts from where the output camera stands, so a first state without a
    // shot leaves it there.
    if (!_hasPose) {
        _pose = OutputPose();
        _hasPose = true;
    }
    // A state without a shot stands where the camera was when the states changed, so leaving or
    // entering it still blends, and holding it keeps the camera still.
    int next = animator->IsInTransition() ? animator->NextStateIndex() : -1;
    // Must run before `_pose` is overwritten below, so that `_held` is the last pose shown. Going
    // from a state with a shot to one without, the end of the transition counts as another change
    // and holds the pose reached by then.
    if (animator->CurrentStateIndex() != _current || next != _next) {
        _held = _pose;
        _current = animator->CurrentStateIndex();
        _next = next;
    }
    CameraPose pose = from ? from->State() : _held;
    if (animator->IsInTransition())
        pose = BlendPoses(pose, to ? to->State() : _held, EaseBlend(animator->TransitionProgress()));
    _pose = pose;

    if (Camera* output = _output.Get()) {
        output->GetTransform().SetPositionAndRotation(_pose.position, _pose.rotation);
        output->SetFieldOfView(_pose.fieldOfView);
    }
    // What the shot follows is what must stay in sight: occluders fade in front of it.
    if (RenderWorld* world = RenderWorld::Of(Scenes())) {
        VirtualCamera* live = LiveCamera();
        SceneObject* followed = live ? live->Follow() : nullptr;
        // The focus is one unit above the followed object's origin, and is cleared when the live
        // shot is missing or follows nothing.
        world->SetFocus(followed ? std::optional<Vec3>(followed->GetTransform().Position() + Vec3(0, 1, 0))
                                 : std::nullopt);
    }
}

void CameraRig::Describe(ContentFields<CameraRig>& fields) {
    fields.Field("Output", &CameraRig::_output);
    fields.Field("Shots", &CameraRig::_shots);
}

} // namespace engine
