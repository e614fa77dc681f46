// engine/anim/AnimatorComponent: an Animator on a scene object, driving the local transforms of the
// parts its clips name (paths below the object) every frame update.
// Owns the running Animator and the bindings to parts; does not own the controller (shared content).
// Main thread; parameters may be set in any phase, the pose is applied in the frame update.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

template <class T>
class ContentFields;

class AnimatorComponent : public Component {
public:
    AnimatorComponent() = default;
    explicit AnimatorComponent(std::shared_ptr<const AnimatorController> controller);
    // A copy runs the same controller from its default state.
    AnimatorComponent(const AnimatorComponent& other);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    // Null until a controller is set.
    Animator* GetAnimator() { return _animator ? &*_animator : nullptr; }
    const Animator* GetAnimator() const { return _animator ? &*_animator : nullptr; }

    // Forwarders so callers need not check for a controller (without one they do nothing).
    void SetFloat(int32_t id, float value);
    void SetBool(int32_t id, bool value);
    void SetTrigger(int32_t id);
    void ResetTrigger(int32_t id);

    // Re-reads the parts' rest poses and targets (after parts were added or replaced).
    void Rebind();

    // Content (AnimContent.h): "controller", the whole controller written out in place.
    static void Describe(ContentFields<AnimatorComponent>& fields);

protected:
    void OnEnable() override { Rebind(); }
    void Update() override;

private:
    struct Bound {
        Handle<SceneObject> target;
    };
    void Apply();

    std::shared_ptr<const AnimatorController> _controller;
    std::optional<Animator> _animator;
    std::vector<Bound> _bound;
    std::vector<AnimatedValue> _rest;
    std::vector<AnimatedValue> _pose;
};

} // namespace engine
