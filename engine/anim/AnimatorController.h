// engine/anim/AnimatorController: the authored state machine of an animator — parameters, states with
// their motions (a clip or a 1-D blend of clips), transitions with conditions, exit times and blend times.
// Owns validation and the name → index tables; does not own any running state (Animator does).
// Built once when content loads; read-only and shareable afterwards.
#pragma once

#include "engine/anim/AnimationClip.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The id a name is known by at run time (parameters, states, triggers named after states).
// FNV-1a: stable across runs and platforms, so hashed ids may be written into content, and constexpr,
// so a game's named ids are constants with no start-up order to worry about.
constexpr int32_t AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

enum class AnimatorParameterType { Float = 0, Bool = 1, Trigger = 2 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
};

// If/IfNot test a bool or a trigger; Greater/Less compare a float with the threshold.
enum class ConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3 };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct BlendChild {
    float threshold = 0;
    std::string clip;
};

// A state plays one clip, blends clips along one float parameter, or plays nothing (a state that only
// selects something, such as a camera rig's shot).
struct AnimatorMotion {
    std::string clip;
    std::string blendParameter;
    std::vector<BlendChild> blend; // sorted by threshold once compiled
};

struct AnimatorStateDef {
    std::string name;
    AnimatorMotion motion;
    float speed = 1;
};

struct AnimatorTransitionDef {
    std::string from; // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0; // blend time in seconds
    bool hasExitTime = false;
    float exitTime = 1;               // normalised time of the source state
    bool canTransitionToSelf = false; // any-state transitions only
};

class AnimatorDefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    std::string defaultState; // empty: the first state

    // Resolves names and checks the definition; throws AnimatorDefinitionError naming the controller
    // and the offending entry. Must be called (once) before an Animator runs it.
    void Compile();
    bool IsCompiled() const { return _compiled; }

    // ---- compiled tables (valid after Compile)
    struct Binding {
        std::string path;
        AnimatedProperty property;
    };
    struct CompiledCondition {
        int parameter;
        ConditionMode mode;
        float threshold;
    };
    struct CompiledTransition {
        int from; // -1: any state
        int to;
        std::vector<CompiledCondition> conditions;
        float duration;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
    };
    struct CompiledBlendChild {
        float threshold;
        int clip;
    };
    struct CompiledState {
        int32_t hash;
        int clip = -1;
        int blendParameter = -1;
        std::vector<CompiledBlendChild> blend;
    };

    int FindParameter(int32_t hash) const;
    int FindState(int32_t hash) const;
    int DefaultStateIndex() const { return _defaultState; }
    const std::vector<int32_t>& ParameterHashes() const { return _parameterHashes; }
    const std::vector<CompiledState>& CompiledStates() const { return _states; }
    // Any-state transitions first, then each state's own, each group in authored order.
    const std::vector<CompiledTransition>& AnyStateTransitions() const { return _anyTransitions; }
    const std::vector<CompiledTransition>& TransitionsFrom(int state) const {
        return _stateTransitions[state];
    }
    // Every (path, property) some clip animates; pose values are indexed like this list.
    const std::vector<Binding>& Bindings() const { return _bindings; }
    // For each clip, the curve index that drives each binding (-1: the clip leaves it at rest).
    const std::vector<int>& ClipCurveForBinding(int clip) const { return _clipCurves[clip]; }

private:
    int FindClipByName(const std::string& clip, const std::string& where) const;
    int FindStateByName(const std::string& state, const std::string& where) const;
    CompiledTransition CompileTransition(const AnimatorTransitionDef& def) const;

    bool _compiled = false;
    int _defaultState = -1;
    std::vector<int32_t> _parameterHashes;
    std::vector<CompiledState> _states;
    std::vector<CompiledTransition> _anyTransitions;
    std::vector<std::vector<CompiledTransition>> _stateTransitions;
    std::vector<Binding> _bindings;
    std::vector<std::vector<int>> _clipCurves;
};

} // namespace engine
