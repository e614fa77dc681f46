/*
 * Compiles an authored controller into the index tables an Animator runs on. Compile first hashes
 * the parameters, since states and transitions look them up, then resolves states, the default
 * state and transitions, and finally merges the tracks of all clips into one binding list. Any
 * inconsistency goes through Fail, which throws and stops the compile. Compiled parameters and
 * states keep the authored order, so an index found in a table also fits the authored vector.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {

// Being noreturn lets the lookups by name end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& controller, const std::string& message) {
    throw AnimatorDefinitionError("animator '" + controller + "': " + message);
}

} // namespace

int AnimatorController::FindParameter(int32_t hash) const {
    for (size_t i = 0; i < _parameterHashes.size(); ++i)
        if (_parameterHashes[i] == hash)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int32_t hash) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClipByName(const std::string& clip, const std::string& where) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clip)
            return static_cast<int>(i);
    Fail(name, where + " names unknown clip '" + clip + "'");
}

// Searches the authored states, not the compiled ones, so it does not depend on how far Compile
// has got. The where text tells the author which entry holds the bad name.
int AnimatorController::FindStateByName(const std::string& state, const std::string& where) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state)
            return static_cast<int>(i);
    Fail(name, where + " names unknown state '" + state + "'");
}

AnimatorController::CompiledTransition
AnimatorController::CompileTransition(const AnimatorTransitionDef& def) const {
    std::string where = "transition " + (def.from.empty() ? std::string("Any") : def.from) + " -> " + def.to;
    CompiledTransition t;
    t.from = def.from.empty() ? -1 : FindStateByName(def.from, where);
    t.to = FindStateByName(def.to, where);
    // A negative duration becomes 0, which the Animator treats as an immediate switch.
    t.duration = std::max(0.0f, def.duration);
    t.hasExitTime = def.hasExitTime;
    t.exitTime = def.exitTime;
    t.canTransitionToSelf = def.canTransitionToSelf;
    for (const auto& c : def.conditions) {
        int p = FindParameter(AnimatorHash(c.parameter));
        if (p < 0)
            Fail(name, where + " tests unknown parameter '" + c.parameter + "'");
        AnimatorParameterType type = parameters[p].type;
        bool numeric = c.mode == ConditionMode::Greater || c.mode == ConditionMode::Less;
        // Greater and Less need a Float, If and IfNot a Bool or Trigger; any other pairing fails.
        // The Animator can then pick _floats or _bools from the mode alone.
        if (numeric != (type == AnimatorParameterType::Float))
            Fail(name, where + " tests parameter '" + c.parameter + "' with a condition of the wrong kind");
        t.conditions.push_back({p, c.mode, c.threshold});
    }
    return t;
}

void AnimatorController::Compile() {
    _parameterHashes.clear();
    _states.clear();
    _anyTransitions.clear();
    _stateTransitions.clear();
    _bindings.clear();
    _clipCurves.clear();

    if (states.empty())
        Fail(name, "has no states");

    // Compares hashes rather than names, because run-time lookups see only the hash: two different
    // names that collide are rejected as well.
    std::set<int32_t> seen;
    for (const auto& p : parameters) {
        if (!seen.insert(AnimatorHash(p.name)).second)
            Fail(name, "declares parameter '" + p.name + "' twice");
        _parameterHashes.push_back(AnimatorHash(p.name));
    }

    std::set<std::string> clipNames;
    for (const auto& clip : clips)
        if (!clipNames.insert(clip.name).second)
            Fail(name, "declares clip '" + clip.name + "' twice");

    // Cleared for reuse, so a state may share its name with a parameter.
    seen.clear();
    for (const auto& s : states) {
        if (!seen.insert(AnimatorHash(s.name)).second)
            Fail(name, "declares state '" + s.name + "' twice");
        // With neither a clip nor a blend, clip stays -1 and blend empty, which the Animator reads
        // as a state without motion.
        CompiledState cs;
        cs.hash = AnimatorHash(s.name);
        std::string where = "state '" + s.name + "'";
        if (!s.motion.clip.empty() && !s.motion.blend.empty())
            Fail(name, where + " has both a clip and a blend");
        if (!s.motion.clip.empty())
            cs.clip = FindClipByName(s.motion.clip, where);
        if (!s.motion.blend.empty()) {
            cs.blendParameter = FindParameter(AnimatorHash(s.motion.blendParameter));
            if (cs.blendParameter < 0 || parameters[cs.blendParameter].type != AnimatorParameterType::Float)
                Fail(name,
                     where + " blends by '" + s.motion.blendParameter + "', which is not a float parameter");
            for (const auto& child : s.motion.blend)
                cs.blend.push_back({child.threshold, FindClipByName(child.clip, where)});
            // The Animator's blend search needs ascending thresholds. A stable sort keeps children
            // with equal thresholds in authored order.
            std::stable_sort(cs.blend.begin(), cs.blend.end(),
                             [](const CompiledBlendChild& a, const CompiledBlendChild& b) {
                                 return a.threshold < b.threshold;
                             });
        }
        _states.push_back(std::move(cs));
    }

    _defaultState = defaultState.empty() ? 0 : FindStateByName(defaultState, "the default state");

    // One list per state, even if it stays empty, because TransitionsFrom indexes without a check.
    _stateTransitions.resize(states.size());
    for (const auto& def : transitions) {
        CompiledTransition t = CompileTransition(def);
        if (t.from < 0)
            _anyTransitions.push_back(std::move(t));
        else
            _stateTransitions[t.from].push_back(std::move(t));
    }

    // Each distinct path and property pair gets one binding, shared by the clips that animate it.
    // If the first clip has a Leg track and the second Arm then Leg, the bindings are Leg, Arm;
    // the first clip's curves become 0, -1 and the second's 1, 0.
    for (const auto& clip : clips) {
        std::vector<int> curveOf;
        for (size_t c = 0; c < clip.tracks.size(); ++c) {
            const auto& curve = clip.tracks[c];
            auto it = std::find_if(_bindings.begin(), _bindings.end(), [&](const Binding& b) {
                return b.path == curve.path && b.property == curve.property;
            });
            // Taken before push_back, which may invalidate the iterator. For a new pair it equals
            // the old size, the slot about to be filled.
            size_t index = static_cast<size_t>(it - _bindings.begin());
            if (it == _bindings.end())
                _bindings.push_back({curve.path, curve.property});
            if (curveOf.size() < _bindings.size())
                curveOf.resize(_bindings.size(), -1);
            if (curveOf[index] >= 0)
                Fail(name, "clip '" + clip.name + "' animates '" + curve.path + "' twice");
            curveOf[index] = static_cast<int>(c);
        }
        _clipCurves.push_back(std::move(curveOf));
    }
    // Clips handled early have not seen bindings added by later ones; padding with -1 lets
    // Evaluate index every clip's list by any binding.
    for (auto& curveOf : _clipCurves)
        curveOf.resize(_bindings.size(), -1);
    // Reached only when no check has thrown; the Animator constructor tests this flag.
    _compiled = true;
}

} // namespace engine
