// engine/tween/SwingLoops: endless back-and-forth local rotations of many transforms (the idle sway of
// crops and pickups), kept as plain records and worked out in one pass per frame instead of one tween
// each. Swings played in the same frame with the same shape share one eased rotation per frame.
// Owns the list of swinging transforms and its clock; does not own the transforms (a swing is dropped
// once its object is destroyed). Advanced by TweenManager in its frame-update pass, on scaled time,
// before its tweens. Main thread only; Play and Stop from any phase, never from inside Advance.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Handle.h"
#include "engine/curve/Curve.h"
#include "engine/tween/Ease.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Transform;
class SwingLoops;

// One half-swing: from the start rotation by `degrees` (about the transform's own axes) over
// `duration` seconds, then back, for ever — a RotateLocalBy tween looping Yoyo without end.
struct SwingShape {
    Vec3 degrees{0.0f};
    float duration = 1; // 0 or less: the swing holds its start rotation
    Ease ease = Ease::Linear;
    // Wins over `ease` when set; its time axis from 0 to its last key spans a half-swing. Compared by
    // address, so swings that borrow one settings curve share their frame's work.
    std::shared_ptr<const Curve> curve;

    bool operator==(const SwingShape& other) const {
        return degrees == other.degrees && duration == other.duration && ease == other.ease &&
               curve == other.curve;
    }
};

// The owner's handle to one swinging transform. Move-only; destroying it stops the swing. Reads as not
// playing once stopped, once its transform's object is gone, or once its SwingLoops is destroyed.
class Swing {
public:
    Swing() = default;
    Swing(Swing&& other) noexcept;
    Swing& operator=(Swing&& other) noexcept;
    Swing(const Swing&) = delete;
    Swing& operator=(const Swing&) = delete;
    ~Swing();

    bool IsPlaying() const { return _loops != nullptr; }
    // Holds the rotation reached; the next Play starts a fresh swing.
    void Stop();

private:
    friend class SwingLoops;
    SwingLoops* _loops = nullptr;
    size_t _index = 0;
};

class SwingLoops {
public:
    SwingLoops() = default;
    // Every handle still playing reads as stopped afterwards.
    ~SwingLoops();
    SwingLoops(const SwingLoops&) = delete;
    SwingLoops& operator=(const SwingLoops&) = delete;

    // Shows `start` on `transform` at once and swings from there, from the beginning of a half-swing;
    // it moves from the next Advance on, as a tween played now would. A playing `swing` starts over.
    void Play(Swing& swing, Transform& transform, Quat start, const SwingShape& shape);
    // Every swing holds where it is.
    void StopAll();
    size_t PlayingCount() const { return _playing; }

    // Moves every swing on by `deltaTime` seconds and shows it; drops the swings of destroyed objects.
    void Advance(float deltaTime);

private:
    friend class Swing;

    struct Member {
        Transform* transform = nullptr; // null once stopped; the slot goes at the next compaction
        Swing* swing = nullptr;
        std::shared_ptr<detail::Life> life; // the transform's object
        Quat start = kIdentityRotation;
        double began = 0; // the clock when it was played
        uint32_t shape = 0;
    };

    void Stop(size_t index);
    void Compact();
    uint32_t ShapeIndex(const SwingShape& shape);
    // The rotation from the start of a swing of `shape` that has run for `elapsed` seconds.
    Quat Offset(const SwingShape& shape, double elapsed) const;

    std::vector<Member> _members; // in the order played, so swings of one frame sit side by side
    std::vector<SwingShape> _shapes;
    double _clock = 0;
    size_t _playing = 0;
};

} // namespace engine
