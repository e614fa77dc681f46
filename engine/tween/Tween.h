// engine/tween/Tween: one animated value (or a Sequence of them) on a playhead that plays forward or
// backwards, pauses, rewinds, jumps and loops. Owns timing, easing, loops, callbacks and control.
// Does not own what it animates: values go through setters, and a tween bound to its target (LinkTo,
// SetLink) dies with it. Tweens are made by a TweenManager (which advances them) and shared with the caller.
// Main thread only. Control calls are fine from any phase, including a tween's own callbacks.
#pragma once

#include "engine/core/Handle.h"
#include "engine/curve/Curve.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class TweenManager;
class Sequence;

enum class LoopType : uint8_t {
    Restart = 0, // every loop runs from the start again
    Yoyo = 1,    // every other loop runs backwards, so the value swings back and forth
};

// Which loop phase advances a tween.
enum class UpdateType : uint8_t { Normal = 0, Late = 1, Fixed = 2 };

// Only TweenManager can make tweens; this key lets it use make_shared on public constructors.
class TweenKey {
    friend class TweenManager;
    TweenKey() = default;
};

class Tween {
public:
    using Callback = std::function<void()>;

    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- set-up: chainable, meant for before the first play. Loops or a delay set on a tween that
    // already joined a sequence are ignored (the sequence has laid out its timeline).

    // Seconds to wait before the first forward play; Rewind and Restart wait it again when asked.
    Tween& SetDelay(float seconds);
    // `loops` < 0 loops without end; 0 and 1 both play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    // `param`: overshoot (Back) or amplitude (Elastic); `period`: Elastic period, 0 for the default.
    Tween& SetEase(Ease ease, float param, float period = 0);
    // An authored curve: its time axis from 0 to its last key spans the tween.
    Tween& SetEase(const Curve& curve);
    Tween& SetEase(std::shared_ptr<const Curve> curve);
    // Off: the tween survives its completion and can be rewound and played again until killed.
    Tween& SetAutoKill(bool autoKill);
    Tween& SetUpdate(UpdateType type, bool unscaledTime = false);
    Tween& SetUnscaledTime(bool unscaledTime);
    // Tag used by TweenManager's by-target calls; never dereferenced.
    Tween& SetTarget(const void* target);
    // Checked before every application: once it reads false the tween (or the sequence holding it) is
    // killed without touching its target again. Replaces an earlier SetLink.
    Tween& SetLink(std::function<bool()> isAlive);
    // Binds the tween to the lifetime of a scene object or component (the token its weak handles share;
    // see LinkTo in SceneTweens.h). A bound lifetime is never replaced: a second one adds to the first,
    // so a setter written for the first target can rely on it being checked.
    Tween& LinkLifetime(std::shared_ptr<detail::Life> life);
    Tween& OnComplete(Callback callback);
    // After each loop, and at completion.
    Tween& OnStepComplete(Callback callback);
    Tween& OnKill(Callback callback);

    // ---- control. Calls on a killed tween, or on one nested in a sequence, do nothing.

    // Plays forward from where the playhead is. A completed tween stays put: Rewind or Restart it.
    void Play();
    // Plays backwards from where the playhead is (no delay) and stops at the start.
    void PlayBackwards();
    void Pause();
    // Back to the start, paused, showing the start values. `includeDelay`: the next play waits the
    // delay again; otherwise it starts at once.
    void Rewind(bool includeDelay = true);
    void Restart(bool includeDelay = true);
    // Jumps to the end as if played there: sequence callbacks on the way, OnComplete, auto-kill.
    // Endless tweens have no end and ignore it.
    void Complete();
    void Kill(bool complete = false);
    // Jumps to `position` seconds (loops included, delay excluded) without callbacks, paused unless
    // `andPlay`. The delay counts as elapsed.
    void Goto(float position, bool andPlay = false);

    // ---- state

    // Not killed.
    bool IsActive() const { return !_killed; }
    // Running, or waiting out its delay. A nested tween reports its sequence's state.
    bool IsPlaying() const;
    bool IsComplete() const { return _isComplete; }
    bool IsBackwards() const { return _isBackwards; }
    bool IsNested() const { return _parent != nullptr; }
    float Delay() const { return _delay; }
    // One loop, or every loop when `includeLoops` (infinity for endless tweens). Delay excluded.
    float Duration(bool includeLoops = true) const;
    // Seconds of the playhead: within the current loop, or from the very start when `includeLoops`.
    float Elapsed(bool includeLoops = true) const;
    int64_t CompletedLoops() const;
    int Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    UpdateType GetUpdateType() const { return _updateType; }
    bool IsUnscaledTime() const { return _unscaled; }
    bool IsAutoKill() const { return _autoKill; }
    const void* Target() const { return _target; }

protected:
    Tween(TweenManager& manager, float duration);

    // Reads start values; runs once, the first time the tween is applied.
    virtual void Startup() {}
    // Shows the tween at loop-local position `to` (0..Span(), yoyo already folded in) coming
    // from `from`. `isUpdate` is true when time passes through (play, Complete) and false for jumps.
    virtual void Apply(float from, float to, bool isUpdate) = 0;
    // Drops every stored function (breaks cycles through captures once the tween is dead).
    virtual void ReleaseFunctions();
    // Its own links, and those of every tween inside it, read alive.
    virtual bool LinksAlive() const { return OwnLinksAlive(); }
    bool OwnLinksAlive() const { return (!_life || _life->alive) && (!_hasMoreLinks || MoreLinksAlive()); }

    // Eased progress 0..1 (beyond for overshooting eases) at loop-local `position`.
    float Progress(float position) const;
    float Span() const { return _span; }
    // Startup has run: the start values are known.
    bool StartedUp() const { return _startupDone; }
    bool HasPlainLinearEase() const { return !_curve && _ease == Ease::Linear; }
    void SetDuration(float seconds);
    TweenManager* Manager() const { return _manager; }
    Tween& Root();
    const Tween& Root() const;
    // True when the root tween has been controlled since `version` was read: a callback took over.
    bool Interrupted(uint32_t version) { return Root()._version != version; }
    uint32_t RootVersion() { return Root()._version; }

private:
    friend class TweenManager;
    friend class Sequence;

    struct Split {
        int64_t loop;
        float local;
    };

    bool Controllable() const { return !_killed && !_parent && _manager; }
    double Total() const;
    Split SplitAt(double position) const;
    bool Inverted(int64_t loop) const { return _loopType == LoopType::Yoyo && (loop & 1) != 0; }
    float Folded(Split s) const { return Inverted(s.loop) ? _span - s.local : s.local; }
    float LoopStart(int64_t loop) const { return Inverted(loop) ? _span : 0.0f; }
    float LoopEnd(int64_t loop) const { return Inverted(loop) ? 0.0f : _span; }

    // Moves the playhead to `position` and shows it. False when the tween died or a callback took over.
    bool MoveTo(double position, bool isUpdate);
    // One frame of play, by the manager.
    void Advance(float delta);
    bool Runnable() const { return _isPlaying && !_killed && !_parent; }
    void EnsureRunning();
    void MarkDead();

    bool MoreLinksAlive() const;
    // The side block, made on first need.
    struct Extras;
    Extras& Extra();

    // Per-frame state first, so a frame touches as few cache lines as it can.
    double _position = 0;  // playhead, loops included, delay excluded
    double _loopStart = 0; // where the loop holding the playhead began
    int64_t _loop = 0;     // that loop's index
    float _span = 0;       // one loop as the playhead measures it: never 0, so every tween can end
    float _delay = 0;
    float _elapsedDelay = 0;
    float _easeParam = 0;
    float _easePeriod = 0;
    int _loops = 1;
    uint32_t _version = 0;
    Ease _ease;
    LoopType _loopType = LoopType::Restart;
    UpdateType _updateType = UpdateType::Normal;
    bool _unscaled = false;
    bool _autoKill = true;
    bool _isPlaying = true;
    bool _isBackwards = false;
    bool _isComplete = false;
    bool _delayComplete = true;
    bool _startupDone = false;
    bool _killed = false;
    bool _inRunList = false;
    bool _hasMoreLinks = false; // a link function or further lifetimes wait in the side block
    Sequence* _parent = nullptr;
    std::shared_ptr<detail::Life> _life;
    std::shared_ptr<const Curve> _curve;

    // Seldom touched: set-up, callbacks at loop ends, queries by target.
    TweenManager* _manager;
    const void* _target = nullptr;
    float _duration = 0; // one loop, as set
    std::unique_ptr<Extras> _extras;
};

using TweenPtr = std::shared_ptr<Tween>;

} // namespace engine
