/*
 * Connects a running Animator to the transforms of scene objects. Rebind records a target handle
 * and a rest value for each controller binding; each Update then advances the animator, and Apply
 * has it blend a pose over those rest values and writes the result to the targets. _bound, _rest
 * and _pose all follow the order of the controller's Bindings(), which is what lets Apply match
 * them by index.
 */
#include "engine/anim/AnimatorComponent.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/FrameLoop.h"

namespace engine {

AnimatorComponent::AnimatorComponent(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {
    if (_controller)
        _animator.emplace(_controller);
}

// Bindings are not carried over: they refer to the other object's parts. The empty _bound is
// filled by Rebind on enabling, or by the size check in Apply.
AnimatorComponent::AnimatorComponent(const AnimatorComponent& other) : Component(other) {
    if (other._controller)
        _animator.emplace(other._controller);
    _controller = other._controller;
}

void AnimatorComponent::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _animator.reset();
    if (_controller)
        _animator.emplace(_controller);
    // Two controllers may have equally many bindings, which the size check in Apply could not tell
    // apart, so the old targets are dropped here even while disabled.
    _bound.clear();
    if (IsActiveAndEnabled())
        Rebind();
}

void AnimatorComponent::SetFloat(int32_t id, float value) {
    if (_animator)
        _animator->SetFloat(id, value);
}

void AnimatorComponent::SetBool(int32_t id, bool value) {
    if (_animator)
        _animator->SetBool(id, value);
}

void AnimatorComponent::SetTrigger(int32_t id) {
    if (_animator)
        _animator->SetTrigger(id);
}

void AnimatorComponent::ResetTrigger(int32_t id) {
    if (_animator)
        _animator->ResetTrigger(id);
}

// The rest pose is whatever the transforms hold at the moment of this call.
void AnimatorComponent::Rebind() {
    _bound.clear();
    _rest.clear();
    if (!_controller)
        return;
    for (const auto& binding : _controller->Bindings()) {
        SceneObject* target = binding.path.empty() ? &Object() : Object().Find(binding.path);
        if (!target)
            LogWarning(Object().Path() + ": animator part '" + binding.path + "' not found");
        // A missing part still gets an entry, with an empty handle and a default rest value, to
        // keep the indices aligned; Apply skips it.
        _bound.push_back({target ? target->Weak() : Handle<SceneObject>()});
        AnimatedValue rest;
        if (target) {
            const Transform& t = target->GetTransform();
            switch (binding.property) {
            case AnimatedProperty::LocalPosition:
                rest.vector = t.LocalPosition();
                break;
            case AnimatedProperty::LocalEulerAngles:
                rest.rotation = t.LocalRotation();
                break;
            case AnimatedProperty::LocalScale:
                rest.vector = t.LocalScale();
                break;
            }
        }
        _rest.push_back(rest);
    }
}

void AnimatorComponent::Update() {
    if (!_animator)
        return;
    _animator->Update(GetTime().deltaTime);
    Apply();
}

void AnimatorComponent::Apply() {
    const auto& bindings = _controller->Bindings();
    if (_bound.size() != bindings.size())
        Rebind();
    _animator->Evaluate(_rest, _pose);
    for (size_t i = 0; i < bindings.size(); ++i) {
        // Looked up through the handle each frame, so a target that no longer resolves is passed
        // over.
        SceneObject* target = _bound[i].target.Get();
        if (!target)
            continue;
        Transform& t = target->GetTransform();
        switch (bindings[i].property) {
        case AnimatedProperty::LocalPosition:
            t.SetLocalPosition(_pose[i].vector);
            break;
        case AnimatedProperty::LocalEulerAngles:
            t.SetLocalRotation(_pose[i].rotation);
            break;
        case AnimatedProperty::LocalScale:
            t.SetLocalScale(_pose[i].vector);
            break;
        }
    }
}

} // namespace engine
