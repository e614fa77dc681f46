/*
 * Runs many endless back-and-forth rotations from one flat list instead of one tween each. Play
 * appends a member and ties it to the caller's Swing handle; the two point at each other, so every
 * move of either must update the other side. Advance adds to a shared clock, derives each rotation
 * from the time since its start, and closes gaps as it goes. Stopping only empties a slot, which
 * keeps the other indices valid until the next compaction.
 */
#include "engine/tween/SwingLoops.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {
constexpr size_t kAhead = 8;
} // namespace

// ---- Swing

Swing::Swing(Swing&& other) noexcept : _loops(other._loops), _index(other._index) {
    if (_loops)
        _loops->_members[_index].swing = this;
    other._loops = nullptr;
}

Swing& Swing::operator=(Swing&& other) noexcept {
    if (this == &other)
        return *this;
    // Ends the swing this handle held. No member shifts, so the index taken from other below is
    // still right.
    Stop();
    _loops = other._loops;
    _index = other._index;
    if (_loops)
        _loops->_members[_index].swing = this;
    other._loops = nullptr;
    return *this;
}

Swing::~Swing() {
    Stop();
}

void Swing::Stop() {
    if (_loops)
        _loops->Stop(_index);
}

// ---- SwingLoops

SwingLoops::~SwingLoops() {
    // Handles may outlive the loops; clearing their pointer turns their later Stop into a no-op.
    for (Member& member : _members)
        if (member.swing)
            member.swing->_loops = nullptr;
}

void SwingLoops::Play(Swing& swing, Transform& transform, Quat start, const SwingShape& shape) {
    // Always appended, so the list stays in the order played and one frame's swings stay together.
    swing.Stop();
    // Bounds the empty slots when many swings restart between frames: with 10 playing, the list is
    // compacted once it exceeds 84 entries.
    if (_members.size() > 2 * _playing + 64)
        Compact();
    Member member;
    member.transform = &transform;
    member.swing = &swing;
    member.life = transform.Object().Weak().LifeToken();
    member.start = start;
    // Swings played between the same two Advance calls get the same start time, which lets them
    // share one offset.
    member.began = _clock;
    member.shape = ShapeIndex(shape);
    _members.push_back(std::move(member));
    swing._loops = this;
    swing._index = _members.size() - 1;
    ++_playing;
    transform.SetLocalRotation(start);
}

void SwingLoops::StopAll() {
    for (size_t i = 0; i < _members.size(); ++i)
        if (_members[i].swing)
            Stop(i);
}

// Requires an occupied slot, as the handle is dereferenced; a null swing marks an empty one. The
// transform keeps its last rotation.
void SwingLoops::Stop(size_t index) {
    Member& member = _members[index];
    member.swing->_loops = nullptr;
    member.swing = nullptr;
    member.transform = nullptr;
    member.life.reset();
    --_playing;
}

void SwingLoops::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < _members.size(); ++i) {
        if (!_members[i].swing)
            continue;
        // Skips moving a member onto itself.
        if (kept != i) {
            _members[kept] = std::move(_members[i]);
            _members[kept].swing->_index = kept;
        }
        ++kept;
    }
    _members.resize(kept);
}

// Equal shapes share an index, which Advance compares. Unlike a pointer, it survives the vector
// growing.
uint32_t SwingLoops::ShapeIndex(const SwingShape& shape) {
    // Few shapes (one per kind of swaying thing), so a scan beats a map.
    for (size_t i = 0; i < _shapes.size(); ++i)
        if (_shapes[i] == shape)
            return static_cast<uint32_t>(i);
    _shapes.push_back(shape);
    return static_cast<uint32_t>(_shapes.size() - 1);
}

Quat SwingLoops::Offset(const SwingShape& shape, double elapsed) const {
    const float span = shape.duration;
    if (!(span > 0) || !std::isfinite(span) || !(elapsed > 0))
        return kIdentityRotation;
    // Folded the way a Yoyo tween folds its loops: every odd half-swing runs backwards.
    const double loop = std::floor(elapsed / span);
    const float local = static_cast<float>(std::clamp(elapsed - loop * span, 0.0, static_cast<double>(span)));
    const bool back = std::fmod(loop, 2.0) != 0;
    // With a duration of 2 and 2.5 elapsed, loop is 1 and local 0.5, so the swing runs back and t
    // is 0.75.
    const float t = (back ? span - local : local) / span;
    float u;
    if (shape.curve) {
        const float end = shape.curve->EndTime();
        u = shape.curve->Evaluate(end > 0 ? t * end : t);
    } else {
        u = EvaluateEase(shape.ease, t);
    }
    return u == 0 ? kIdentityRotation : EulerDegrees(shape.degrees * u);
}

void SwingLoops::Advance(float deltaTime) {
    // A NaN or infinite step would spoil the shared clock for all later frames.
    if (!(deltaTime > 0) || !std::isfinite(deltaTime))
        return;
    _clock += deltaTime;
    uint32_t lastShape = std::numeric_limits<uint32_t>::max();
    // NaN differs from every number, so the first live member always computes its offset.
    double lastBegan = std::numeric_limits<double>::quiet_NaN();
    Quat offset = kIdentityRotation;
    size_t kept = 0;
    const size_t count = _members.size();
    for (size_t i = 0; i < count; ++i) {
        // The transforms and lifetimes are scattered over the heap; asking for them a few members
        // ahead lets their cache misses overlap instead of queueing.
        if (i + kAhead < count) {
            // Empty slots give null here, which is harmless because a prefetch is only a hint and
            // does not fault.
            const Member& ahead = _members[i + kAhead];
            __builtin_prefetch(ahead.transform, 1);
            __builtin_prefetch(ahead.life.get(), 0);
        }
        Member& member = _members[i];
        if (!member.swing)
            continue;
        // Must precede any use of the transform, which is a bare pointer.
        if (!member.life || !member.life->alive) {
            Stop(i);
            continue;
        }
        if (member.shape != lastShape || member.began != lastBegan) {
            lastShape = member.shape;
            lastBegan = member.began;
            offset = Offset(_shapes[lastShape], _clock - lastBegan);
        }
        // Built from the stored start rather than the current rotation, so rounding does not build
        // up over time.
        member.transform->SetLocalRotation(member.start * offset);
        if (kept != i) {
            _members[kept] = std::move(member);
            _members[kept].swing->_index = kept;
        }
        ++kept;
    }
    _members.resize(kept);
}

} // namespace engine
