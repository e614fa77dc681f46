/*
 * Turns key, pointer and window happenings into state that can be polled for one frame. Held keys
 * and live pointers carry over between frames, while key edges, events and pointer movement are
 * cleared by BeginFrame, so a frame's input must be fed after it. A pointer starts as Began,
 * becomes Stationary or Moved in later frames, and stays readable as Ended or Cancelled until the
 * next BeginFrame removes it.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame(double now) {
    _now = now;
    _pressed.fill(false);
    _released.fill(false);
    _events.clear();
    _resized = false;
    // Must come before the loop below, which would otherwise turn a finished pointer back into a
    // held one.
    std::erase_if(_pointers, [](const Pointer& p) {
        return p.phase == PointerPhase::Ended || p.phase == PointerPhase::Cancelled;
    });
    for (Pointer& p : _pointers) {
        p.phase = PointerPhase::Stationary;
        p.delta = Vec2(0);
    }
}

void Input::KeyDown(Key key) {
    // Count and anything above it would index past the end of the arrays.
    if (key == Key::Unknown || key >= Key::Count || _held[Index(key)])
        return; // auto-repeat is not a new press
    _held[Index(key)] = true;
    _pressed[Index(key)] = true;
}

void Input::KeyUp(Key key) {
    // A key that is not held gives no release edge, for example when its up arrives after
    // CancelAll.
    if (key == Key::Unknown || key >= Key::Count || !_held[Index(key)])
        return;
    // The press edge is left alone, so a tap within one frame reports both down and up while
    // GetKey is already false.
    _held[Index(key)] = false;
    _released[Index(key)] = true;
}

// The result points into the vector, so it is good only until a pointer is added or erased.
Pointer* Input::Find(int id) {
    for (Pointer& p : _pointers)
        if (p.id == id)
            return &p;
    return nullptr;
}

const Pointer* Input::FindPointer(int id) const {
    return const_cast<Input*>(this)->Find(id);
}

const Pointer* Input::PrimaryPointer() const {
    // Pointers are kept in press order, so the first one is the thumb that has been down longest.
    return _pointers.empty() ? nullptr : &_pointers.front();
}

void Input::PointerDown(int id, PointerKind kind, Vec2 position) {
    if (kind == PointerKind::Mouse)
        _mousePosition = position;
    Pointer* p = Find(id);
    if (p && p->phase != PointerPhase::Ended && p->phase != PointerPhase::Cancelled) {
        // A second down without an up (a lost event): keep the press, follow the position.
        PointerMove(id, position);
        return;
    }
    if (p) // down again within the frame it ended: a new press replaces the old record
        std::erase_if(_pointers, [id](const Pointer& q) { return q.id == id; });
    Pointer fresh;
    fresh.id = id;
    fresh.kind = kind;
    fresh.phase = PointerPhase::Began;
    fresh.position = position;
    fresh.pressPosition = position;
    fresh.pressTime = _now;
    // Appending keeps the vector in press order, which PrimaryPointer relies on.
    _pointers.push_back(fresh);
    _events.push_back({PointerEvent::Type::Down, id, kind, position});
}

void Input::PointerMove(int id, Vec2 position) {
    Pointer* p = Find(id);
    // The mouse position follows hover too, when no pointer is down; a touch that uses id 0 does
    // not move it.
    if (id == kMousePointerId && (!p || p->kind == PointerKind::Mouse))
        _mousePosition = position;
    if (!p || p->phase == PointerPhase::Ended || p->phase == PointerPhase::Cancelled)
        return;
    if (position == p->position)
        return;
    // Movement adds up over the frame: moves of 3 and then 4 pixels to the right give a delta of
    // 7.
    p->delta += position - p->position;
    p->position = position;
    // Began is kept even if the pointer moves in the same frame, so the press is not lost to code
    // that polls phases.
    if (p->phase == PointerPhase::Stationary)
        p->phase = PointerPhase::Moved;
    _events.push_back({PointerEvent::Type::Move, id, p->kind, position});
}

void Input::PointerUp(int id, Vec2 position) {
    Pointer* p = Find(id);
    if (id == kMousePointerId)
        _mousePosition = position;
    if (!p || p->phase == PointerPhase::Ended || p->phase == PointerPhase::Cancelled)
        return;
    // The last stretch up to the lift goes into the delta without a Move event of its own.
    p->delta += position - p->position;
    p->position = position;
    p->phase = PointerPhase::Ended;
    _events.push_back({PointerEvent::Type::Up, id, p->kind, position});
}

// Pointers end as Cancelled with a Cancel event at their last position, so event readers can tell
// this from a lift. Keys have no such state and show an ordinary release edge.
void Input::CancelAll() {
    for (Pointer& p : _pointers) {
        if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Cancelled)
            continue;
        p.phase = PointerPhase::Cancelled;
        _events.push_back({PointerEvent::Type::Cancel, p.id, p.kind, p.position});
    }
    for (size_t i = 0; i < kKeyCount; ++i) {
        if (_held[i]) {
            _held[i] = false;
            _released[i] = true;
        }
    }
}

void Input::SetScreenSize(Vec2 size) {
    // The flag is only ever raised here, so a change that is undone within the same frame still
    // counts as a resize.
    if (size != _screenSize)
        _resized = true;
    _screenSize = size;
}

bool Input::AnyKeyDown() const {
    // Looks at this frame's press edges; a key held since an earlier frame does not count.
    return std::any_of(_pressed.begin(), _pressed.end(), [](bool b) { return b; });
}

// Opposite keys cancel out, and an arrow together with its letter key counts once.
Vec2 Input::KeyboardDirection() const {
    Vec2 d(0);
    if (GetKey(Key::Left) || GetKey(Key::A))
        d.x -= 1;
    if (GetKey(Key::Right) || GetKey(Key::D))
        d.x += 1;
    if (GetKey(Key::Up) || GetKey(Key::W))
        d.y += 1;
    if (GetKey(Key::Down) || GetKey(Key::S))
        d.y -= 1;
    float length = glm::length(d);
    // Right and up give (1, 1) with length 1.41, scaled to about (0.71, 0.71). A zero vector is
    // returned as it is, so there is no division by zero.
    return length > 1.0f ? d / length : d;
}

} // namespace engine
