// The bots' thumb: the stick (press low on the screen, drag toward where the player should go, lift)
// and taps on buttons at their on-screen rectangles, a finger's down on one frame and up on the next.
// Main thread; call from a bot's BeforeInput.
#pragma once

#include "engine/base/Math.h"

namespace engine {
class Input;
class RectTransform;
} // namespace engine

namespace furrow {
class Game;
class JoystickController;
} // namespace furrow

namespace furrow::autoplay {

class Thumb {
public:
    // The pointer the stick is held with.
    static constexpr int StickPointer = 1;

    explicit Thumb(Game& game) : _game(game) {}

    // False until the game's joystick is there.
    bool Ready();
    // Pushes the stick toward `worldDirection` (x and z of the world).
    void Steer(engine::Input& input, engine::Vec2 worldDirection);
    // Steers toward a point `offset` away, slowing to arrive: a frame covers at most a third of what is
    // left, whatever the frame's length, so a long frame never carries the player past the point.
    void Approach(engine::Input& input, engine::Vec2 offset);
    void Lift(engine::Input& input);
    bool IsHolding() const { return _holding; }
    // Presses the middle of `rect` this frame and lifts the next; true on the frame the tap is complete. A
    // rectangle on a world panel is pressed where the game's camera shows it (never, without a camera).
    bool Tap(engine::Input& input, const engine::RectTransform& rect);
    // The screen the joystick measures its travel on.
    engine::Vec2 Screen() const;

private:
    engine::Vec2 StickAnchor() const;
    // Holds the stick `reach` (fractions of the screen) from its anchor toward `worldDirection`.
    void Push(engine::Input& input, engine::Vec2 worldDirection, float reach);

    Game& _game;
    JoystickController* _joystick = nullptr;
    bool _holding = false;
    int _unheldFrames = 0;
    bool _tapping = false;
};

} // namespace furrow::autoplay
