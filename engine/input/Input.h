// engine/input: what the player's fingers, mouse and keyboard did this frame.
// Owns one pointer model for mouse and touch, keyboard polling and the quit/resize requests.
// Knows no platform: engine/platform feeds it from the event pump (tests feed it by hand).
// Fed before the frame's update; read from any phase of the frame (main thread only).
#pragma once

#include "engine/base/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// Keys the engine can poll. Platform backends map their scancodes onto these.
// clang-format off
enum class Key : uint8_t {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down,
    Space, Enter, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Backquote,
    Count
};
// clang-format on

enum class PointerKind : uint8_t { Mouse, Touch };

enum class PointerPhase : uint8_t {
    Began,      // went down this frame
    Moved,      // held and moved this frame
    Stationary, // held, did not move this frame
    Ended,      // lifted this frame
    Cancelled   // taken away by the system (focus lost, window closed) this frame
};

// One finger or the mouse's left button while held (and in the frame it lifts).
// Positions are in drawable pixels, origin at the top-left corner, y down.
struct Pointer {
    int id = 0;
    PointerKind kind = PointerKind::Mouse;
    PointerPhase phase = PointerPhase::Began;
    Vec2 position{0};
    Vec2 pressPosition{0}; // where it went down
    Vec2 delta{0};         // movement this frame
    double pressTime = 0;  // unscaled seconds, as given by BeginFrame
};

// The frame's pointer happenings in the order they arrived, for UI routing.
struct PointerEvent {
    enum class Type : uint8_t { Down, Move, Up, Cancel };
    Type type = Type::Down;
    int id = 0;
    PointerKind kind = PointerKind::Mouse;
    Vec2 position{0};
};

class Input {
public:
    // The mouse is always pointer 0; touches get ids from 1 upward.
    static constexpr int kMousePointerId = 0;

    // --- frame boundary ----------------------------------------------------------------------------
    // Drops last frame's edges (pressed/released keys, ended pointers, events). Call once per frame
    // before feeding this frame's events; `now` stamps pointers that go down.
    void BeginFrame(double now);

    // --- feeding (platform backends and tests) -------------------------------------------------------
    void KeyDown(Key key);
    void KeyUp(Key key);
    void PointerDown(int id, PointerKind kind, Vec2 position);
    void PointerMove(int id, Vec2 position);
    void PointerUp(int id, Vec2 position);
    // Lifts every held pointer and key without a click (focus lost, app paused).
    void CancelAll();
    void RequestQuit() { _quitRequested = true; }
    // Takes a quit request back, for a run that goes on in the same window (an error screen after the game).
    void CancelQuit() { _quitRequested = false; }
    void SetScreenSize(Vec2 size);

    // --- keyboard polling ----------------------------------------------------------------------------
    bool GetKey(Key key) const { return _held[Index(key)]; }
    bool GetKeyDown(Key key) const { return _pressed[Index(key)]; }
    bool GetKeyUp(Key key) const { return _released[Index(key)]; }
    bool AnyKeyDown() const;
    // Arrow keys and WASD as a direction: x right, y up (away from the player); length ≤ 1.
    Vec2 KeyboardDirection() const;

    // --- pointers ------------------------------------------------------------------------------------
    // Held pointers plus those that ended this frame, in the order they went down.
    const std::vector<Pointer>& Pointers() const { return _pointers; }
    const Pointer* FindPointer(int id) const;
    // The earliest pointer still in this frame: what a one-thumb game steers with.
    const Pointer* PrimaryPointer() const;
    const std::vector<PointerEvent>& PointerEvents() const { return _events; }
    // The last known mouse position, held or not (hover).
    Vec2 MousePosition() const { return _mousePosition; }

    // --- window --------------------------------------------------------------------------------------
    bool QuitRequested() const { return _quitRequested; }
    Vec2 ScreenSize() const { return _screenSize; }
    bool ScreenResized() const { return _resized; }

private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    Pointer* Find(int id);

    static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
    std::array<bool, kKeyCount> _held{};
    std::array<bool, kKeyCount> _pressed{};
    std::array<bool, kKeyCount> _released{};
    std::vector<Pointer> _pointers;
    std::vector<PointerEvent> _events;
    Vec2 _mousePosition{0};
    Vec2 _screenSize{0};
    double _now = 0;
    bool _quitRequested = false;
    bool _resized = false;
};

} // namespace engine
