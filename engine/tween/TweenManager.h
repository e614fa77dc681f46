// engine/tween/TweenManager: makes tweens and sequences, owns them until they die, and advances the
// playing ones each frame (Normal in the frame update, Late in the late update, Fixed on the physics
// step; scaled or unscaled time per tween), and the endless swings of SwingLoops (frame update, scaled
// time, before the tweens). Owns the random source of shakes (seeded, so runs repeat).
// Does not own what tweens animate. Main thread only: create and control from any phase; Update is
// called by the frame loop (Attach) or by hand, never from inside a tween callback.
#pragma once

#include "engine/tween/Sequence.h"
#include "engine/tween/SwingLoops.h"
#include "engine/tween/ValueTweens.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine {

class FrameLoop;

class TweenManager {
public:
    explicit TweenManager(uint32_t randomSeed = 1);
    // Kills every tween without callbacks; handles the game still holds read as dead.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // ---- frame loop. The loop must outlive the attachment (Detach, or destroy the manager first).
    void Attach(FrameLoop& loop, int order = 0);
    void Detach();
    // Advances the playing tweens of `type` by `deltaTime` (or `unscaledDeltaTime` for those on
    // unscaled time), then frees the dead. The Normal pass moves the swings first, and also checks a few
    // held (paused) tweens for dead links, so tweens kept ready for a destroyed object are freed within
    // a few frames.
    void Update(UpdateType type, float deltaTime, float unscaledDeltaTime);

    // ---- making tweens. New tweens play at once (pause or rewind them to hold them ready) with the
    // default easing, and die when they complete unless SetAutoKill(false).

    template <TweenValue T>
    std::shared_ptr<ValueTween<T>> To(Getter<T> getter, Setter<T> setter, T end, float duration) {
        return Register(std::make_shared<ValueTween<T>>(TweenKey(), *this, std::move(getter),
                                                        std::move(setter), end, duration));
    }
    std::shared_ptr<RotateByTween> RotateBy(Getter<Quat> getter, Setter<Quat> setter, Vec3 degrees,
                                            float duration) {
        return Register(std::make_shared<RotateByTween>(TweenKey(), *this, std::move(getter),
                                                        std::move(setter), degrees, duration));
    }
    template <VibrationValue T>
    std::shared_ptr<PunchTween<T>> Punch(Getter<T> getter, Setter<T> setter, Vec3 punch, float duration,
                                         int vibrato = 10, float elasticity = 1) {
        return Register(std::make_shared<PunchTween<T>>(
            TweenKey(), *this, std::move(getter), std::move(setter), punch, duration, vibrato, elasticity));
    }
    template <VibrationValue T>
    std::shared_ptr<ShakeTween<T>> Shake(Getter<T> getter, Setter<T> setter, Vec3 strength, float duration,
                                         int vibrato = 10, float randomness = 90, bool fadeOut = true) {
        return Register(std::make_shared<ShakeTween<T>>(TweenKey(), *this, std::move(getter),
                                                        std::move(setter), strength, duration, vibrato,
                                                        randomness, fadeOut));
    }
    // Linear by default, whatever the default easing.
    std::shared_ptr<Sequence> CreateSequence();

    // Endless idle swings of many transforms, cheaper than a looping tween each. The by-target calls
    // below do not reach them; KillAll stops them.
    SwingLoops& Swings() { return _swings; }
    const SwingLoops& Swings() const { return _swings; }

    // ---- by target (SetTarget). Each returns how many tweens it touched.
    int Kill(const void* target, bool complete = false);
    int Pause(const void* target);
    int Play(const void* target);
    int Complete(const void* target);
    // A tween with this target is playing.
    bool IsTweening(const void* target) const;
    void KillAll(bool complete = false);

    // ---- settings and counts
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }
    Ease DefaultEase() const { return _defaultEase; }
    void SetRandomSeed(uint32_t seed) { _random.seed(seed); }
    std::mt19937& Random() { return _random; }
    // Tweens alive outside sequences (playing or held ready).
    size_t ActiveCount() const;
    size_t PlayingCount() const;

private:
    friend class Tween;
    friend class Sequence;

    template <class T>
    std::shared_ptr<T> Register(std::shared_ptr<T> tween) {
        _all.push_back(tween);
        tween->EnsureRunning();
        return tween;
    }
    void Enqueue(Tween* tween) { _pending.push_back(tween); }
    void NoteDead() { _dirty = true; }
    void TakePending();
    void Sweep();
    void ReapSome();

    std::vector<TweenPtr> _all;      // root tweens not yet freed
    std::vector<Tween*> _running[3]; // by UpdateType; may hold paused or dead ones until next pass
    std::vector<Tween*> _pending;    // asked to run since the last pass
    SwingLoops _swings;
    std::mt19937 _random;
    FrameLoop* _loop = nullptr;
    int _handlers[3] = {0, 0, 0};
    int _updating = 0;
    size_t _reapCursor = 0;
    Ease _defaultEase = Ease::OutQuad;
    bool _dirty = false;
};

} // namespace engine
