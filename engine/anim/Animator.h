// engine/anim/Animator: one running instance of an AnimatorController — parameter values, the current
// state and the blend into the next one, and the pose (local transforms of bound parts) they produce.
// Owns no scene objects: AnimatorComponent applies the pose; a camera rig reads the state weights.
// Main thread; parameters may be set in any phase, Update runs once per frame.
#pragma once

#include "engine/anim/AnimatorController.h"

#include <initializer_list>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace engine {

// One bound value of a pose: position or scale in `vector`, rotations in `rotation`.
struct AnimatedValue {
    Vec3 vector{0.0f};
    Quat rotation = kIdentityRotation;
};

class Animator {
public:
    // The controller must be compiled; it is shared, never copied.
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    static constexpr int32_t StringToHash(std::string_view name) { return AnimatorHash(name); }
    const AnimatorController& Controller() const { return *_controller; }

    // ---- parameters (an unknown id or a wrong kind logs a warning once and is ignored)
    void SetFloat(int32_t id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(AnimatorHash(name), value); }
    float GetFloat(int32_t id) const;
    float GetFloat(std::string_view name) const { return GetFloat(AnimatorHash(name)); }
    void SetBool(int32_t id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(AnimatorHash(name), value); }
    bool GetBool(int32_t id) const;
    bool GetBool(std::string_view name) const { return GetBool(AnimatorHash(name)); }
    // A trigger stays set until a transition that tests it fires (which clears it) or it is reset.
    void SetTrigger(int32_t id);
    void SetTrigger(std::string_view name) { SetTrigger(AnimatorHash(name)); }
    void ResetTrigger(int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(AnimatorHash(name)); }
    bool IsTriggerSet(int32_t id) const;

    // ---- running
    // Advances time, finishes a running blend and takes at most one transition.
    void Update(float deltaTime);
    // Jumps to a state at once, dropping any blend (a missing state logs a warning).
    void Play(int32_t stateHash, float normalizedTime = 0);
    void Play(std::string_view state, float normalizedTime = 0) { Play(AnimatorHash(state), normalizedTime); }
    void SetSpeed(float speed) { _speed = speed; }
    float Speed() const { return _speed; }

    // ---- state
    int CurrentStateIndex() const { return _current.state; }
    int32_t CurrentStateHash() const;
    const std::string& CurrentStateName() const;
    bool IsCurrentState(std::string_view name) const { return CurrentStateHash() == AnimatorHash(name); }
    float CurrentNormalizedTime() const { return _current.normalizedTime; }
    bool IsInTransition() const { return _next.state >= 0; }
    int NextStateIndex() const { return _next.state; }
    // 0 at the start of a blend, 1 when it ends.
    float TransitionProgress() const;

    struct StateWeight {
        int state;
        float weight;
    };
    // At most two, held inline: the animator asks for them every frame.
    class StateWeights {
    public:
        StateWeights(std::initializer_list<StateWeight> weights) {
            for (const StateWeight& w : weights)
                _items[_count++] = w;
        }
        size_t size() const { return _count; }
        const StateWeight& operator[](size_t i) const { return _items[i]; }
        const StateWeight* begin() const { return _items; }
        const StateWeight* end() const { return _items + _count; }

    private:
        StateWeight _items[2] = {};
        size_t _count = 0;
    };
    // The current state and (while blending) the next, with weights that add up to 1.
    StateWeights Weights() const;

    // ---- pose
    // Blends every bound value; `rest` (indexed like Controller().Bindings()) stands in where a clip
    // leaves a binding alone. Position/scale rest values go in `vector`, rotations in `rotation`.
    void Evaluate(const std::vector<AnimatedValue>& rest, std::vector<AnimatedValue>& out) const;

private:
    struct Playing {
        int state = -1;
        float normalizedTime = 0;
    };
    struct ClipWeight {
        int clip;
        float weight;
    };

    int ParameterIndex(int32_t id, AnimatorParameterType expected) const;
    void Warn(int32_t id, const char* what) const;
    bool ConditionsHold(const AnimatorController::CompiledTransition& t) const;
    bool TryTransition(const AnimatorController::CompiledTransition& t);
    void ClipsOf(int state, std::vector<ClipWeight>& out) const;
    float StateLength(int state) const;
    void Advance(Playing& playing, float deltaTime) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<float> _floats;
    std::vector<bool> _bools; // bools and triggers
    Playing _current;
    Playing _next;
    float _transitionElapsed = 0;
    float _transitionDuration = 0;
    float _speed = 1;
    mutable std::set<int32_t> _warned;
};

} // namespace engine
