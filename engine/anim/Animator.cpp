/*
 * Runs a compiled controller's state machine and blends the pose it calls for. Update moves time
 * forward, ends a finished blend and then tests transitions; Evaluate changes no playback state
 * and can be called after it to read the pose. Both rest on ClipsOf, which resolves a state to
 * weighted clips: StateLength uses them to pace time, Evaluate to mix tracks. Parameter values are
 * addressed by the controller's parameter index, which ParameterIndex finds from a hashed id. A
 * blend is running exactly while _next holds a state index of 0 or more.
 */
#include "engine/anim/Animator.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {
    // Later code indexes the compiled tables without checking, so a null or uncompiled controller
    // is refused here.
    if (!_controller || !_controller->IsCompiled())
        throw AnimatorDefinitionError("an animator needs a compiled controller");
    // Both arrays get an entry for every parameter whatever its type, so one index works for
    // either. A trigger starts unset even if its defaultBool is true.
    for (const auto& p : _controller->parameters) {
        _floats.push_back(p.defaultFloat);
        _bools.push_back(p.type == AnimatorParameterType::Bool && p.defaultBool);
    }
    _current.state = _controller->DefaultStateIndex();
}

void Animator::Warn(int32_t id, const char* what) const {
    if (!_warned.insert(id).second)
        return;
    // The name is gone once hashed; look it up for the message where we can.
    std::string label = std::to_string(id);
    int p = _controller->FindParameter(id);
    if (p >= 0)
        label = _controller->parameters[p].name;
    LogWarning("animator '" + _controller->name + "': " + what + " " + label);
}

// Gate for all parameter access by id: returns -1 for an unknown id or a type mismatch, which
// setters ignore and getters turn into 0 or false. Bool and Trigger are told apart here although
// both live in _bools.
int Animator::ParameterIndex(int32_t id, AnimatorParameterType expected) const {
    int p = _controller->FindParameter(id);
    if (p < 0) {
        Warn(id, "has no parameter");
        return -1;
    }
    if (_controller->parameters[p].type != expected) {
        Warn(id, "parameter used as the wrong kind:");
        return -1;
    }
    return p;
}

void Animator::SetFloat(int32_t id, float value) {
    int p = ParameterIndex(id, AnimatorParameterType::Float);
    if (p >= 0)
        _floats[p] = value;
}

float Animator::GetFloat(int32_t id) const {
    int p = ParameterIndex(id, AnimatorParameterType::Float);
    return p >= 0 ? _floats[p] : 0.0f;
}

void Animator::SetBool(int32_t id, bool value) {
    int p = ParameterIndex(id, AnimatorParameterType::Bool);
    if (p >= 0)
        _bools[p] = value;
}

bool Animator::GetBool(int32_t id) const {
    int p = ParameterIndex(id, AnimatorParameterType::Bool);
    return p >= 0 && _bools[p];
}

void Animator::SetTrigger(int32_t id) {
    int p = ParameterIndex(id, AnimatorParameterType::Trigger);
    if (p >= 0)
        _bools[p] = true;
}

void Animator::ResetTrigger(int32_t id) {
    int p = ParameterIndex(id, AnimatorParameterType::Trigger);
    if (p >= 0)
        _bools[p] = false;
}

bool Animator::IsTriggerSet(int32_t id) const {
    int p = ParameterIndex(id, AnimatorParameterType::Trigger);
    return p >= 0 && _bools[p];
}

int32_t Animator::CurrentStateHash() const {
    return _controller->CompiledStates()[_current.state].hash;
}

const std::string& Animator::CurrentStateName() const {
    return _controller->states[_current.state].name;
}

float Animator::TransitionProgress() const {
    if (!IsInTransition())
        return 0;
    return _transitionDuration > 0 ? std::clamp(_transitionElapsed / _transitionDuration, 0.0f, 1.0f) : 1.0f;
}

Animator::StateWeights Animator::Weights() const {
    if (!IsInTransition())
        return {{_current.state, 1.0f}};
    float p = TransitionProgress();
    return {{_current.state, 1.0f - p}, {_next.state, p}};
}

// Appends to out without clearing it, so Evaluate can gather two states in one list. A state
// without motion adds nothing. Otherwise the weights added sum to 1.
void Animator::ClipsOf(int state, std::vector<ClipWeight>& out) const {
    const auto& s = _controller->CompiledStates()[state];
    if (s.clip >= 0) {
        out.push_back({s.clip, 1.0f});
        return;
    }
    if (s.blend.empty())
        return;
    float v = _floats[s.blendParameter];
    const auto& b = s.blend;
    // Outside the threshold range the nearest end clip plays alone, which also leaves the loop
    // below a value with a neighbour on each side.
    if (v <= b.front().threshold) {
        out.push_back({b.front().clip, 1.0f});
        return;
    }
    if (v >= b.back().threshold) {
        out.push_back({b.back().clip, 1.0f});
        return;
    }
    // Relies on Compile having sorted the children. With thresholds 0, 2 and 6 and v = 3, the
    // search stops at 6: k = (3 - 2) / 4 = 0.25, so the middle clip gets 0.75 and the last 0.25.
    for (size_t i = 1; i < b.size(); ++i) {
        if (v <= b[i].threshold) {
            float span = b[i].threshold - b[i - 1].threshold;
            float k = span > 0 ? (v - b[i - 1].threshold) / span : 1.0f;
            out.push_back({b[i - 1].clip, 1.0f - k});
            out.push_back({b[i].clip, k});
            return;
        }
    }
}

// Weighted average of the clip lengths in seconds: clips of 1 s and 0.5 s at equal weight give
// 0.75 s. All clips of a blend share one normalised time, so they stay in step whatever their
// lengths.
float Animator::StateLength(int state) const {
    // Kept between frames: a blended state's length is read on every advance.
    static thread_local std::vector<ClipWeight> clips;
    clips.clear();
    ClipsOf(state, clips);
    float length = 0;
    for (const auto& c : clips)
        length += _controller->clips[c.clip].length * c.weight;
    // A state without motion still counts time, one normalised unit per second, so exit times work.
    return length > 0 ? length : 1.0f;
}

// Normalised time is left unwrapped here and keeps counting past 1; LocalTime does the wrapping
// when sampling. At speed 1, a 0.1 s frame moves a 2 s state on by 0.05.
void Animator::Advance(Playing& playing, float deltaTime) const {
    float speed = _controller->states[playing.state].speed * _speed;
    playing.normalizedTime += deltaTime * speed / StateLength(playing.state);
}

bool Animator::ConditionsHold(const AnimatorController::CompiledTransition& t) const {
    // Because the time counts plays, an exitTime of 2.5 waits for two and a half plays, and once
    // passed it stays satisfied while the state plays forward.
    if (t.hasExitTime && _current.normalizedTime < t.exitTime)
        return false;
    for (const auto& c : t.conditions) {
        switch (c.mode) {
        case ConditionMode::If:
            if (!_bools[c.parameter])
                return false;
            break;
        case ConditionMode::IfNot:
            if (_bools[c.parameter])
                return false;
            break;
        case ConditionMode::Greater:
            if (!(_floats[c.parameter] > c.threshold))
                return false;
            break;
        case ConditionMode::Less:
            if (!(_floats[c.parameter] < c.threshold))
                return false;
            break;
        }
    }
    return true;
}

bool Animator::TryTransition(const AnimatorController::CompiledTransition& t) {
    // Without this an any-state transition whose condition stays true would restart its own target
    // on every update. A state's own transition to itself is not held back.
    if (t.from < 0 && t.to == _current.state && !t.canTransitionToSelf)
        return false;
    if (!ConditionsHold(t))
        return false;
    // Triggers are consumed only after every condition has held, so a transition that fails leaves
    // them set for another one.
    for (const auto& c : t.conditions)
        if (_controller->parameters[c.parameter].type == AnimatorParameterType::Trigger)
            _bools[c.parameter] = false;
    // With no blend time the target becomes current at once. Otherwise _current stays the source
    // until Update finishes the blend, so state queries keep reporting the source meanwhile.
    if (t.duration <= 0) {
        _current = {t.to, 0.0f};
        _next = {};
    } else {
        _next = {t.to, 0.0f};
        _transitionElapsed = 0;
        _transitionDuration = t.duration;
    }
    return true;
}

// The order matters: time advances before exit times are tested, and a blend ending in this call
// falls through to the transition tests in the same frame.
void Animator::Update(float deltaTime) {
    Advance(_current, deltaTime);
    if (IsInTransition()) {
        Advance(_next, deltaTime);
        _transitionElapsed += deltaTime * _speed;
        if (_transitionElapsed < _transitionDuration)
            return; // a running blend is not interrupted; triggers set meanwhile wait for its end
        // The target keeps the time it gathered during the blend, so its motion carries on without
        // a jump.
        _current = _next;
        _next = {};
    }
    // Any-state transitions take precedence over the state's own, and the first that fires ends
    // the search.
    for (const auto& t : _controller->AnyStateTransitions())
        if (TryTransition(t))
            return;
    for (const auto& t : _controller->TransitionsFrom(_current.state))
        if (TryTransition(t))
            return;
}

void Animator::Play(int32_t stateHash, float normalizedTime) {
    int s = _controller->FindState(stateHash);
    if (s < 0) {
        Warn(stateHash, "has no state");
        return;
    }
    _current = {s, normalizedTime};
    _next = {};
}

// Gathers the weighted clips of the playing states once, then mixes them separately for every
// binding. Results go to out in binding order.
void Animator::Evaluate(const std::vector<AnimatedValue>& rest, std::vector<AnimatedValue>& out) const {
    const auto& bindings = _controller->Bindings();
    out.assign(bindings.size(), AnimatedValue{});
    // Kept between frames: a pose is blended for every animated rig every frame.
    static thread_local std::vector<ClipWeight> clips;
    static thread_local std::vector<float> clipTimes;
    clips.clear();
    clipTimes.clear();
    for (const auto& sw : Weights()) {
        // ClipsOf appends, so first marks where this state's clips begin; only those are scaled by
        // the state's weight. clipTimes grows in step with clips and shares its index.
        size_t first = clips.size();
        ClipsOf(sw.state, clips);
        float normalized = sw.state == _current.state ? _current.normalizedTime : _next.normalizedTime;
        for (size_t i = first; i < clips.size(); ++i) {
            clips[i].weight *= sw.weight;
            clipTimes.push_back(_controller->clips[clips[i].clip].LocalTime(normalized));
        }
    }
    for (size_t b = 0; b < bindings.size(); ++b) {
        const AnimatedValue& restValue = b < rest.size() ? rest[b] : AnimatedValue{};
        bool rotation = bindings[b].property == AnimatedProperty::LocalEulerAngles;
        Vec3 sum(0.0f);
        glm::vec4 qsum(0.0f);
        float total = 0;
        for (size_t i = 0; i < clips.size(); ++i) {
            if (clips[i].weight <= 0)
                continue;
            const AnimationClip& clip = _controller->clips[clips[i].clip];
            int curve = _controller->ClipCurveForBinding(clips[i].clip)[b];
            float w = clips[i].weight;
            total += w;
            if (rotation) {
                // A clip with no track for this binding still contributes its full weight, using
                // the rest value, so other clips are not scaled up to fill the gap.
                Quat q =
                    curve >= 0 ? EulerDegrees(clip.tracks[curve].Sample(clipTimes[i])) : restValue.rotation;
                glm::vec4 v(q.x, q.y, q.z, q.w);
                // q and -q are one rotation; keep every term in the same hemisphere before summing.
                if (glm::dot(v, qsum) < 0)
                    v = -v;
                qsum += v * w;
            } else {
                sum += (curve >= 0 ? clip.tracks[curve].Sample(clipTimes[i]) : restValue.vector) * w;
            }
        }
        // A state without motion contributes its share as the rest pose.
        float restShare = std::max(0.0f, 1.0f - total);
        // Fading from a motionless state at progress 0.25 gives total = 0.25, so the rest pose
        // supplies the other 0.75.
        if (rotation) {
            glm::vec4 r(restValue.rotation.x, restValue.rotation.y, restValue.rotation.z,
                        restValue.rotation.w);
            if (glm::dot(r, qsum) < 0)
                r = -r;
            qsum += r * restShare;
            // A weighted sum of quaternions is generally shorter than unit length and must be
            // normalised to be a rotation. If the terms nearly cancel, dividing would be
            // meaningless, so the rest rotation is used.
            float len = glm::length(qsum);
            out[b].rotation = len > 1e-6f ? Quat(qsum.w / len, qsum.x / len, qsum.y / len, qsum.z / len)
                                          : restValue.rotation;
        } else {
            out[b].vector = sum + restValue.vector * restShare;
        }
    }
}

} // namespace engine
