#include "tools/autoplay/Thumb.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/GlobalData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/ui/JoystickController.h"

#include <algorithm>
#include <optional>

namespace furrow::autoplay {

using engine::Vec2;

namespace {
constexpr int kStickPointer = Thumb::StickPointer;
constexpr int kTapPointer = 2;
} // namespace

bool Thumb::Ready() {
    if (!_joystick)
        _joystick = _game.Container().TryResolve<JoystickController>();
    return _joystick != nullptr;
}

Vec2 Thumb::Screen() const {
    if (_joystick)
        if (const engine::Canvas* canvas = _joystick->Object().GetComponentInParent<engine::Canvas>())
            if (canvas->ScreenSize().x > 0 && canvas->ScreenSize().y > 0)
                return canvas->ScreenSize();
    return {540, 960};
}

// Low on the screen, where a thumb rests, with room for the full travel in every direction.
Vec2 Thumb::StickAnchor() const {
    return Screen() * Vec2(0.5f, 0.6f);
}

void Thumb::Steer(engine::Input& input, Vec2 worldDirection) {
    if (!Ready())
        return;
    // The stick measures its travel in fractions of the screen's width and height: past its full-speed
    // radius on both axes.
    Push(input, worldDirection, std::min(_joystick->MaxRad() * 1.25f, 0.35f));
}

void Thumb::Approach(engine::Input& input, Vec2 offset) {
    if (!Ready())
        return;
    const GlobalData* global = _game.Container().TryResolve<GlobalData>();
    const PlayerController* player = global ? global->PlayerController().Value().Get() : nullptr;
    const float speed = player ? player->CharacterController().Speed() : 0.0f;
    const float dt = _game.Loop().GetTime().unscaledDeltaTime;
    // One frame at full stick: the player's speed (at least a walk's start) over the last frame's time.
    const float fullStep = std::max(speed, 0.5f) * std::clamp(dt, 1.0f / 60.0f, 1.0f / 3.0f);
    const float share = glm::length(offset) / 3.0f / fullStep;
    if (share >= 1.0f) {
        Steer(input, offset);
        return;
    }
    const float minRad = _joystick->MinRad(), maxRad = _joystick->MaxRad();
    Push(input, offset, minRad + std::max(0.05f, share) * (maxRad - minRad));
}

void Thumb::Push(engine::Input& input, Vec2 worldDirection, float reach) {
    if (glm::dot(worldDirection, worldDirection) < 1e-8f)
        return;
    const Vec2 screen = Screen();
    const Vec2 anchor = StickAnchor();
    // A touch that the stick did not take (the loading screen was still up, a popup was over it) is
    // lifted and tried again, as a thumb would.
    if (_holding && !_joystick->IsHolding() && ++_unheldFrames > 5) {
        Lift(input);
        return;
    }
    if (!_holding) {
        input.PointerDown(kStickPointer, engine::PointerKind::Touch, anchor);
        _holding = true;
        _unheldFrames = 0;
    }
    // Screen y runs down while the world's z runs away from the camera.
    const Vec2 d = glm::normalize(worldDirection) * reach;
    input.PointerMove(kStickPointer, anchor + Vec2(d.x * screen.x, -d.y * screen.y));
}

void Thumb::Lift(engine::Input& input) {
    if (!_holding)
        return;
    const engine::Pointer* pointer = input.FindPointer(kStickPointer);
    input.PointerUp(kStickPointer, pointer ? pointer->position : StickAnchor());
    _holding = false;
}

bool Thumb::Tap(engine::Input& input, const engine::RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    Vec2 at((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    // A panel in the world is where the game's camera shows it.
    if (const auto* canvas = rect.Object().GetComponentInParent<engine::Canvas>();
        canvas && !canvas->IsScreenSpace()) {
        const std::optional<engine::UiCameraView> camera = canvas->EventCamera();
        if (!camera)
            return false;
        at = Vec2(camera->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f));
    }
    if (_tapping) {
        input.PointerUp(kTapPointer, at);
        _tapping = false;
        return true;
    }
    input.PointerDown(kTapPointer, engine::PointerKind::Touch, at);
    _tapping = true;
    return false;
}

} // namespace furrow::autoplay
