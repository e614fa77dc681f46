// Tween: the playhead. Sections: set-up (chainable settings), control (play, rewind, complete, kill,
// jumps), state (queries), internals (splitting the playhead into loops, moving it, one frame of play).
#include "engine/tween/Tween.h"

#include "engine/base/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// A zero-length tween still needs a playhead that can move from start to end.
constexpr float kMinSpan = 1e-6f;
} // namespace

// Side block for what few tweens need. It stays unallocated until Extra() is called, so code that
// reads it tests `_extras` first.
struct Tween::Extras {
    std::function<bool()> link;
    std::vector<std::shared_ptr<detail::Life>> moreLives;
    Callback onComplete, onStepComplete, onKill;
};

Tween::Extras& Tween::Extra() {
    if (!_extras)
        _extras = std::make_unique<Extras>();
    return *_extras;
}

// Dereferences `_extras` unchecked. OwnLinksAlive calls it only while `_hasMoreLinks` is set, and
// that flag is raised only once the block exists.
bool Tween::MoreLinksAlive() const {
    for (const auto& life : _extras->moreLives)
        if (!life->alive)
            return false;
    return !_extras->link || _extras->link();
}

Tween::Tween(TweenManager& manager, float duration) : _ease(manager.DefaultEase()), _manager(&manager) {
    _easeParam = DefaultEaseParam(_ease);
    SetDuration(duration);
}

Tween::~Tween() = default;

// Negative, NaN and infinite lengths become 0. Duration() then reports 0 while `_span` keeps 1e-6,
// so divisions by the span stay finite and the playhead has an end to reach.
void Tween::SetDuration(float seconds) {
    _duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    _span = std::max(_duration, kMinSpan);
}

// ---- set-up

Tween& Tween::SetDelay(float seconds) {
    if (_parent) {
        LogWarning("tween: SetDelay on a tween inside a sequence is ignored");
        return *this;
    }
    _delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    // The count restarts only before start-up. Afterwards a delay already waited out stays over
    // until Rewind or Restart asks for it again.
    if (!_startupDone) {
        _elapsedDelay = 0;
        _delayComplete = _delay <= 0;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_parent) {
        LogWarning("tween: SetLoops on a tween inside a sequence is ignored");
        return *this;
    }
    // Endless is stored as -1 and 0 becomes 1, so Total() is at least one span.
    _loops = loops < 0 ? -1 : std::max(1, loops);
    _loopType = type;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    return SetEase(ease, DefaultEaseParam(ease), 0);
}

Tween& Tween::SetEase(Ease ease, float param, float period) {
    // Progress prefers the curve, so one left here would hide the new ease.
    _curve.reset();
    _ease = ease;
    _easeParam = param;
    _easePeriod = period;
    return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
    if (curve.Empty())
        return SetEase(Ease::Linear);
    // Takes a copy, so the caller's curve need not outlive the tween. The shared overload below
    // borrows instead.
    return SetEase(std::make_shared<const Curve>(curve));
}

Tween& Tween::SetEase(std::shared_ptr<const Curve> curve) {
    if (!curve || curve->Empty())
        return SetEase(Ease::Linear);
    _curve = std::move(curve);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool unscaledTime) {
    _updateType = type;
    _unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaledTime) {
    _unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    _target = target;
    return *this;
}

Tween& Tween::SetLink(std::function<bool()> isAlive) {
    // Clearing a link that was never set must not allocate the side block.
    if (!isAlive && !_extras)
        return *this;
    Extras& extras = Extra();
    extras.link = std::move(isAlive);
    // Recomputed, not just assigned from the function: further lifetimes must stay checked when
    // the function is cleared.
    _hasMoreLinks = extras.link || !extras.moreLives.empty();
    return *this;
}

Tween& Tween::LinkLifetime(std::shared_ptr<detail::Life> life) {
    if (!life || life == _life)
        return *this;
    // The first lifetime sits in the tween itself, so the usual per-frame check needs no side
    // block. Further ones go to the block, each once.
    if (!_life) {
        _life = std::move(life);
        return *this;
    }
    auto& more = Extra().moreLives;
    if (std::find(more.begin(), more.end(), life) == more.end())
        more.push_back(std::move(life));
    _hasMoreLinks = true;
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (callback || _extras)
        Extra().onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
    if (callback || _extras)
        Extra().onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(Callback callback) {
    if (callback || _extras)
        Extra().onKill = std::move(callback);
    return *this;
}

// ---- control

void Tween::Play() {
    if (!Controllable())
        return;
    // The direction turns forward even on a completed tween, which otherwise stays at its end.
    _isBackwards = false;
    if (_isComplete)
        return;
    _isPlaying = true;
    EnsureRunning();
}

void Tween::PlayBackwards() {
    if (!Controllable())
        return;
    _isBackwards = true;
    // Already at the start: nothing to play back, so it just stops.
    if (_position <= 0) {
        _isPlaying = false;
        return;
    }
    // Cleared so that reaching the end again counts as a new completion and fires its callbacks.
    _isComplete = false;
    _isPlaying = true;
    EnsureRunning();
}

void Tween::Pause() {
    if (Controllable())
        _isPlaying = false;
}

void Tween::Rewind(bool includeDelay) {
    if (!Controllable())
        return;
    // Tells a MoveTo further up the stack, whose callback made this call, to stop instead of
    // carrying on from the old position.
    ++_version;
    _isPlaying = false;
    _isBackwards = false;
    if (includeDelay) {
        _elapsedDelay = 0;
        _delayComplete = _delay <= 0;
    } else {
        // Marks the delay as fully waited, so the next play moves at once.
        _elapsedDelay = _delay;
        _delayComplete = true;
    }
    // A tween never shown is applied here: this is where it takes its start values.
    if (_position > 0 || !_startupDone || _isComplete)
        MoveTo(0, false);
}

void Tween::Restart(bool includeDelay) {
    Rewind(includeDelay);
    Play();
}

void Tween::Complete() {
    if (!Controllable() || _loops < 0)
        return;
    ++_version;
    _delayComplete = true;
    _elapsedDelay = _delay;
    _isBackwards = false;
    if (_isComplete)
        return;
    // Moves as an update, not a jump, which is what lets the completion callbacks and auto-kill
    // run.
    MoveTo(Total(), true);
}

void Tween::Kill(bool complete) {
    if (_killed || _parent)
        return;
    if (complete) {
        // Completing can already kill the tween, through auto-kill or a callback. The check after
        // it keeps OnKill from running twice.
        Complete();
        if (_killed)
            return;
    }
    // Dead before anyone is told: a Kill made from inside the OnKill callback returns at once.
    MarkDead();
    if (_manager)
        _manager->NoteDead();
    if (_extras && _extras->onKill)
        _extras->onKill();
}

void Tween::Goto(float position, bool andPlay) {
    if (!Controllable())
        return;
    ++_version;
    _delayComplete = true;
    _elapsedDelay = _delay;
    // A position past the end is clamped and leaves the tween complete without OnComplete; Play
    // then does nothing, even with `andPlay`.
    MoveTo(std::isfinite(position) ? position : 0.0, false);
    if (_killed)
        return;
    if (andPlay)
        Play();
    else
        _isPlaying = false;
}

// ---- state

bool Tween::IsPlaying() const {
    // A nested tween's own flag is not what drives it, so the outermost tween answers.
    const Tween& root = Root();
    return root._isPlaying && !root._killed;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops)
        return _duration;
    return _loops < 0 ? std::numeric_limits<float>::infinity() : _duration * static_cast<float>(_loops);
}

float Tween::Elapsed(bool includeLoops) const {
    const float elapsed = includeLoops ? static_cast<float>(_position) : SplitAt(_position).local;
    // Hides the minimum span: a zero-length tween at its end reports 0, not 1e-6.
    return std::min(elapsed, Duration(includeLoops));
}

int64_t Tween::CompletedLoops() const {
    // At the end the count is known, and a division could round to one loop too few.
    if (_isComplete)
        return _loops;
    return static_cast<int64_t>(std::floor(_position / _span));
}

// ---- internals

Tween& Tween::Root() {
    Tween* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

const Tween& Tween::Root() const {
    const Tween* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

// The curve is stretched over the span. With a last key at 2 and a span of 4, position 1 gives t =
// 0.25 and reads the curve at 0.5. A curve ending at time 0 is read at t itself.
float Tween::Progress(float position) const {
    const float t = position / _span;
    if (_curve) {
        const float end = _curve->EndTime();
        return _curve->Evaluate(end > 0 ? t * end : t);
    }
    return EvaluateEase(_ease, t, _easeParam, _easePeriod);
}

double Tween::Total() const {
    return _loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(_span) * _loops;
}

Tween::Split Tween::SplitAt(double position) const {
    // The end belongs to the last loop, not to the start of one after it: 3 loops of 2 seconds at
    // position 6 give {2, 2}, not {3, 0}. Yoyo folding relies on this to land on the right side.
    if (_loops >= 0 && position >= Total())
        return {_loops - 1, _span};
    const double loop = std::floor(position / _span);
    // Rounding in the floor and product can leave the remainder just outside the loop.
    const double local = std::clamp(position - loop * _span, 0.0, static_cast<double>(_span));
    return {static_cast<int64_t>(loop), static_cast<float>(local)};
}

// Splits the old and new positions into loop and local time, folds Yoyo loops, and hands Apply one
// piece for the loop left and one for the loop entered. Setters and callbacks may control the
// tween meanwhile, so the version is compared after each piece.
bool Tween::MoveTo(double position, bool isUpdate) {
    Tween& root = Root();
    // Control calls on nested tweens are refused, so the root's version is the one that shows a
    // takeover.
    const uint32_t version = root._version;
    if (!OwnLinksAlive()) {
        // Kill on a nested tween does nothing, so a dead link inside a sequence has to end the
        // whole sequence.
        root.Kill();
        return false;
    }
    if (!_startupDone) {
        // Set before the call, so a move made from within Startup does not run it again.
        _startupDone = true;
        Startup();
    }
    const double total = Total();
    position = std::clamp(position, 0.0, total);
    const Split from{_loop, static_cast<float>(_position - _loopStart)};
    // Most frames stay inside the loop they began in: no division needed.
    const double local = position - _loopStart;
    const Split to = local >= 0 && local < _span && position < total ? Split{_loop, static_cast<float>(local)}
                                                                     : SplitAt(position);
    const bool wasComplete = _isComplete;
    // The new state is stored before anything is shown, so callbacks that query the tween see
    // where it is going. `from` was taken above for that reason.
    _position = position;
    _loop = to.loop;
    _loopStart = static_cast<double>(to.loop) * _span;
    _isComplete = _loops >= 0 && position >= total;

    if (!isUpdate || from.loop == to.loop) {
        Apply(Folded(from), Folded(to), isUpdate);
    } else if (to.loop > from.loop) {
        // Finish the loop being left, then enter the new one where it begins.
        Apply(Folded(from), LoopEnd(from.loop), true);
        if (Interrupted(version))
            return false;
        if (_extras && _extras->onStepComplete) {
            _extras->onStepComplete();
            if (Interrupted(version))
                return false;
        }
        const float start = LoopStart(to.loop);
        // With a span of 2, going from 1.5 to 2.5: Yoyo shows 1.5 to 2, then 2 to 1.5, with no gap
        // to bridge. Restart shows 1.5 to 2, jumps from 2 to 0 as a non-update, then shows 0 to
        // 0.5.
        if (start != LoopEnd(from.loop)) {
            Apply(LoopEnd(from.loop), start, false);
            if (Interrupted(version))
                return false;
        }
        Apply(start, Folded(to), true);
    } else {
        // Going backwards mirrors the branch above, leaving by the loop's start and entering the
        // earlier one at its end, but without OnStepComplete.
        Apply(Folded(from), LoopStart(from.loop), true);
        if (Interrupted(version))
            return false;
        const float end = LoopEnd(to.loop);
        if (end != LoopStart(from.loop)) {
            Apply(LoopStart(from.loop), end, false);
            if (Interrupted(version))
                return false;
        }
        Apply(end, Folded(to), true);
    }
    if (root._version != version)
        return false;

    // Only time passing through fires these, and only on arrival; staying at the end does not
    // repeat them.
    if (isUpdate && _isComplete && !wasComplete) {
        if (!_parent)
            _isPlaying = false;
        if (_extras && _extras->onStepComplete) {
            _extras->onStepComplete();
            if (Interrupted(version))
                return false;
        }
        if (_extras && _extras->onComplete) {
            _extras->onComplete();
            if (Interrupted(version))
                return false;
        }
        // Comes after the callbacks: an OnComplete that calls Restart changes the version and
        // returns above, so the tween lives on.
        if (!_parent && _autoKill)
            Kill();
    }
    return true;
}

void Tween::Advance(float delta) {
    // Playing backwards skips the delay.
    if (!_isBackwards && !_delayComplete) {
        // A target that dies during the delay frees its tween now rather than when the delay ends.
        if (!OwnLinksAlive()) {
            Kill();
            return;
        }
        _elapsedDelay += delta;
        if (_elapsedDelay < _delay)
            return;
        // Time beyond the delay goes into the tween: a delay of 0.5 with 0.45 waited and a frame
        // of 0.1 starts it 0.05 in.
        delta = _elapsedDelay - _delay;
        _elapsedDelay = _delay;
        _delayComplete = true;
    }
    const double step = _isBackwards ? -static_cast<double>(delta) : static_cast<double>(delta);
    // MoveTo also returns true after an auto-kill, hence the second test.
    if (!MoveTo(_position + step, true) || _killed)
        return;
    if (_isBackwards && _position <= 0)
        _isPlaying = false;
}

void Tween::EnsureRunning() {
    // The flag keeps a tween from being queued twice when Play is called repeatedly.
    if (!_inRunList && _manager) {
        _inRunList = true;
        _manager->Enqueue(this);
    }
}

void Tween::MarkDead() {
    _killed = true;
    _isPlaying = false;
    // Makes a MoveTo in progress stop at its next version check.
    ++_version;
}

void Tween::ReleaseFunctions() {
    _extras.reset();
    // Must fall together with the block, which MoreLinksAlive would otherwise dereference.
    _hasMoreLinks = false;
}

} // namespace engine
