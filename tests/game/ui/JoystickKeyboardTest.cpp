/*
 * Feeds JoystickController simulated keys and touches on a small hand-built canvas and checks how
 * the two share one stick. Key changes are made between frames and take effect when Frame ticks
 * the loop, while touches pass through the event system. Each click and release is logged as 'C'
 * or 'R' in events_, so a test can check the order of holds as well as speed and direction. A
 * touch outranks the keys, and keys still down take over when it ends.
 */
#include "game/ui/JoystickController.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using namespace engine;
using namespace furrow;

namespace {

constexpr float kKeyboardDt = 1.0f / 60.0f;

// A full-screen touch area with the controller, fed by a keyboard the test presses.
class KeyboardStick : public ::testing::Test {
protected:
    KeyboardStick() : scenes(loop), scene(scenes.CreateScene("UICommon")), events(scenes) {
        loop.SetFixedFrameDelta(kKeyboardDt);
        events.SetScreenSize(Vec2(540, 960));
        SceneObject& root = scene.CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>().SetScreenSize(Vec2(540, 960));
        root.AddComponent<GraphicRaycaster>();
        SceneObject& area = root.CreateChild("TouchArea");
        // Anchors at 0 and 1 with no extra size make the area fill its parent, so a touch at any
        // point of the screen lands on it.
        RectLayout stretch;
        stretch.anchorMin = Vec2(0);
        stretch.anchorMax = Vec2(1);
        stretch.sizeDelta = Vec2(0);
        area.AddComponent<RectTransform>().SetLayout(stretch);
        // Fully transparent, but still a graphic for the raycaster to hit; the touch area needs
        // one to receive touches.
        area.AddComponent<UiImage>().SetAlpha(0);
        stick = &area.AddComponent<JoystickController>();
        stick->Construct(&input);
        // The radii are shares of the screen, and speed rises from 0 at the smaller to 1 at the
        // larger. A vertical push of 0.15 gives (0.15 - 0.05) / (0.25 - 0.05) = 0.5.
        stick->SetMinRad(0.05f);
        stick->SetMaxRad(0.25f);
        stick->SetLerpPower(1000); // no smoothing lag: the raw direction shows at once
        // The callbacks write to events_, which is declared before both subscriptions and so is
        // destroyed after them.
        clicked = stick->Clicked().Subscribe([this] { events_.push_back('C'); });
        released = stick->Released().Subscribe([this] { events_.push_back('R'); });
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The input's frame is opened before the tick, so the controller reads this frame's
            // key state while the loop runs.
            input.BeginFrame(loop.GetTime().unscaledTime);
            loop.Tick(kKeyboardDt);
        }
    }
    void Press(std::initializer_list<Key> keys) {
        for (Key k : keys)
            input.KeyDown(k);
    }
    void Lift(std::initializer_list<Key> keys) {
        for (Key k : keys)
            input.KeyUp(k);
    }
    void Touch(PointerEvent::Type type, Vec2 p) {
        events.Process(PointerEvent{type, 1, PointerKind::Touch, p});
    }

    FrameLoop loop;
    SceneManager scenes;
    Scene& scene;
    EventSystem events;
    Input input;
    JoystickController* stick = nullptr;
    std::vector<char> events_;
    Subscription clicked;
    Subscription released;
};

} // namespace

TEST_F(KeyboardStick, ArrowsAndWasdSteerAtFullSpeed) {
    // One over the square root of two: two keys at right angles give a direction of length 1, so a
    // diagonal is no faster than a straight line.
    const float d = 0.70710678f;
    struct Case {
        std::vector<Key> keys;
        Vec2 direction;
    } cases[] = {
        {{Key::Up}, {0, 1}},
        {{Key::W}, {0, 1}},
        {{Key::Down}, {0, -1}},
        {{Key::S}, {0, -1}},
        {{Key::Left}, {-1, 0}},
        {{Key::A}, {-1, 0}},
        {{Key::Right}, {1, 0}},
        {{Key::D}, {1, 0}},
        {{Key::Up, Key::Right}, {d, d}},
        {{Key::S, Key::A}, {-d, -d}},
        {{Key::W, Key::Left}, {-d, d}},
    };
    for (const Case& c : cases) {
        for (Key k : c.keys)
            input.KeyDown(k);
        Frame();
        EXPECT_TRUE(stick->IsHolding());
        EXPECT_FLOAT_EQ(stick->Speed().Value(), 1.0f);
        EXPECT_NEAR(stick->InputDirection().x, c.direction.x, 1e-4f);
        EXPECT_NEAR(stick->InputDirection().y, c.direction.y, 1e-4f);
        // Lifting the keys checks the release and also keeps them from adding to the next case's
        // direction.
        for (Key k : c.keys)
            input.KeyUp(k);
        Frame();
        EXPECT_FALSE(stick->IsHolding());
        EXPECT_FLOAT_EQ(stick->Speed().Value(), 0.0f);
    }
}

TEST_F(KeyboardStick, AKeyHoldClicksOnceAndReleasesWhenTheLastKeyLifts) {
    Press({Key::W});
    Frame(3);
    Press({Key::D}); // a second key changes the direction, not the hold
    Frame(3);
    Lift({Key::W});
    Frame(3);
    EXPECT_EQ(events_, (std::vector<char>{'C'}));
    EXPECT_GT(stick->InputDirection().x, 0.99f);
    Lift({Key::D});
    Frame();
    EXPECT_EQ(events_, (std::vector<char>{'C', 'R'}));
    EXPECT_FALSE(stick->IsHolding());
}

TEST_F(KeyboardStick, OppositeKeysCancelAndLetTheStickGo) {
    Press({Key::Left});
    Frame();
    Press({Key::Right});
    Frame();
    // Left and right add up to no direction, which counts as letting go even though both keys are
    // still down.
    EXPECT_FALSE(stick->IsHolding());
    EXPECT_FLOAT_EQ(stick->Speed().Value(), 0.0f);
    EXPECT_EQ(events_, (std::vector<char>{'C', 'R'}));
}

TEST_F(KeyboardStick, AThumbOnTheScreenWinsOverTheKeys) {
    Touch(PointerEvent::Type::Down, Vec2(270, 480));
    Touch(PointerEvent::Type::Move, Vec2(270, 480 + 0.15f * 960)); // half speed, pointing down
    Frame();
    Press({Key::Up});
    Frame();
    // The Up key alone would give speed 1 and a positive y. Half speed and a negative y show that
    // the key is ignored while the thumb is down.
    EXPECT_NEAR(stick->Speed().Value(), 0.5f, 1e-4f);
    EXPECT_LT(stick->InputDirection().y, -0.99f);
    EXPECT_EQ(events_, (std::vector<char>{'C'}));
    // The thumb lifts with the key still down: the keys take over as a new hold.
    Touch(PointerEvent::Type::Up, Vec2(270, 480 + 0.15f * 960));
    Frame();
    EXPECT_TRUE(stick->IsHolding());
    EXPECT_FLOAT_EQ(stick->Speed().Value(), 1.0f);
    EXPECT_GT(stick->InputDirection().y, 0.99f);
    EXPECT_EQ(events_, (std::vector<char>{'C', 'R', 'C'}));
}

TEST_F(KeyboardStick, ATouchDuringAKeyHoldTakesOverAndItsLiftEndsIt) {
    Press({Key::Right});
    Frame();
    Touch(PointerEvent::Type::Down, Vec2(270, 480));
    Frame();
    EXPECT_FLOAT_EQ(stick->Speed().Value(), 0.0f); // the thumb has not left the dead radius
    // The key goes up before the thumb does. Were it still held, the keys would start a new hold
    // after the touch, as in the test above, and the log would end in another 'C'.
    Lift({Key::Right});
    Touch(PointerEvent::Type::Up, Vec2(270, 480));
    Frame();
    EXPECT_FALSE(stick->IsHolding());
    EXPECT_EQ(events_, (std::vector<char>{'C', 'C', 'R'}));
}

TEST_F(KeyboardStick, OtherKeysAndNoKeyboardLeaveTheStickAlone) {
    Press({Key::Escape, Key::Space, Key::E});
    Frame();
    EXPECT_FALSE(stick->IsHolding());
    // Without an input object the controller has no keys to read, so the W pressed below must go
    // unnoticed.
    stick->Construct(nullptr);
    Lift({Key::Escape, Key::Space, Key::E});
    Press({Key::W});
    Frame();
    EXPECT_FALSE(stick->IsHolding());
    EXPECT_TRUE(events_.empty());
}

TEST_F(KeyboardStick, KeyDirectionIsSmoothedLikeATouch) {
    stick->SetLerpPower(1);
    Press({Key::Right});
    Frame();
    // One 60 Hz frame at lerp power 1 moves a sixtieth of the way.
    EXPECT_NEAR(stick->InputDirection().x, 1.0f / 60.0f, 1e-4f);
    // Only the direction is smoothed; the speed of a key hold is full from the first frame.
    EXPECT_FLOAT_EQ(stick->Speed().Value(), 1.0f);
}
