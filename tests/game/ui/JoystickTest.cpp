/*
 * Checks the on-screen joystick by feeding touches into a small interface scene and reading what
 * comes out. The fixture builds a canvas whose invisible touch area carries the controller; the
 * controller tests use that alone, while the visible-stick tests call AddStick to put a UIJoystick
 * on the same area. Touches go through the EventSystem and take effect at once, whereas speed,
 * smoothed direction and fades advance when the FrameLoop ticks, so a test sends touches, runs
 * frames where needed and then reads. Touch positions are screen pixels with y down; ring and knob
 * positions are canvas units, two to a pixel.
 */
#include "game/ui/Joystick.h"
#include "game/ui/JoystickController.h"

#include "engine/core/SceneManager.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reactive/Event.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace furrow;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Both anchors share one point, so the box does not stretch with its parent and sizeDelta is its
// plain size.
RectLayout AnchoredBox(Vec2 anchor, Vec2 position, Vec2 size) {
    RectLayout l;
    l.anchorMin = l.anchorMax = anchor;
    l.anchoredPosition = position;
    l.sizeDelta = size;
    return l;
}

// A portrait 540x960 screen with a 1080x1920 reference canvas (scale 0.5) and a full-screen touch area
// that carries both the controller and the visible stick, as the interface scene has them.
class JoystickScene : public ::testing::Test {
protected:
    // The initialisers depend on the order in which the members are declared below: the loop feeds
    // the scene manager, which creates the scene and serves the event system.
    JoystickScene() : scenes(loop), scene(scenes.CreateScene("UICommon")), events(scenes) {
        loop.SetFixedFrameDelta(kDt);
        events.SetScreenSize(Vec2(540, 960));
        SceneObject& root = scene.CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        canvas = &root.AddComponent<Canvas>();
        root.AddComponent<GraphicRaycaster>();
        canvas->SetScreenSize(Vec2(540, 960));

        area = &root.CreateChild("TouchArea");
        RectLayout stretch;
        stretch.anchorMin = Vec2(0);
        stretch.anchorMax = Vec2(1);
        stretch.sizeDelta = Vec2(0);
        area->AddComponent<RectTransform>().SetLayout(stretch);
        // Alpha 0 hides the area, but its image is still what a touch hits. The ring and knob
        // switch their raycast targets off, so a touch on top of them also lands here, where the
        // stick components sit.
        area->AddComponent<UiImage>().SetAlpha(0);
        controller = &area->AddComponent<JoystickController>();

        SceneObject& ring = area->CreateChild("Ring");
        ring.AddComponent<RectTransform>().SetLayout(AnchoredBox(Vec2(0), kRest, Vec2(300, 300)));
        ringImage = &ring.AddComponent<UiImage>();
        ringImage->SetRaycastTarget(false);
        // Starts at the idle alpha that AddStick sets with SetDisabledAlpha, so the first fade
        // runs from 0.5.
        ringImage->SetAlpha(0.5f);
        SceneObject& knob = ring.CreateChild("Knob");
        knob.AddComponent<RectTransform>().SetLayout(AnchoredBox(Vec2(0), Vec2(0), Vec2(120, 120)));
        knobImage = &knob.AddComponent<UiImage>();
        knobImage->SetRaycastTarget(false);
        knobImage->SetAlpha(0.5f);
    }

    // Kept out of the constructor so that the controller tests run without a visible stick. Call
    // it before the first Frame, because the ring's resting place is expected to be known after
    // that frame.
    UIJoystick& AddStick() {
        stick = &area->AddComponent<UIJoystick>();
        stick->SetBackground(ringImage);
        stick->SetHandle(knobImage);
        stick->SetActiveAlpha(1);
        stick->SetDisabledAlpha(0.5f);
        return *stick;
    }

    // The stick sees the delta fixed on the loop, not the kDt passed to Tick; the long-frame test
    // relies on this when it changes the fixed delta and still calls Frame.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            loop.Tick(kDt);
    }
    // Handlers run inside Process, so click, drag and ring changes can be checked without a frame
    // in between.
    void Send(PointerEvent::Type type, Vec2 p) {
        events.Process(PointerEvent{type, 1, PointerKind::Touch, p});
    }
    void Down(Vec2 p) { Send(PointerEvent::Type::Down, p); }
    void MoveTo(Vec2 p) { Send(PointerEvent::Type::Move, p); }
    void Up(Vec2 p) { Send(PointerEvent::Type::Up, p); }

    RectTransform& RingRect() { return *ringImage->Rect(); }
    RectTransform& KnobRect() { return *knobImage->Rect(); }

    // The ring rests low in the middle: canvas units from the top-left.
    static constexpr Vec2 kRest{540, 1500};
    // Screen pixels, half of 540x960. kRest is in canvas units instead and lies at pixel (270,
    // 750).
    const Vec2 centre{270, 480};

    // Keep this order: each of loop, scenes, scene and events is built from an earlier one, and
    // destruction runs in reverse, so the event system goes before the scenes and the loop goes
    // last.
    FrameLoop loop;
    SceneManager scenes;
    Scene& scene;
    EventSystem events;
    Canvas* canvas = nullptr;
    SceneObject* area = nullptr;
    JoystickController* controller = nullptr;
    UIJoystick* stick = nullptr;
    UiImage* ringImage = nullptr;
    UiImage* knobImage = nullptr;
};

} // namespace

// ---------------------------------------------------------------- controller

TEST_F(JoystickScene, SpeedGrowsWithTheViewportDistanceFromTheTouchDownPoint) {
    // Speed is the distance's share of the span between the radii, clamped to 1: 0.15 gives (0.15
    // - 0.05) / 0.2 = 0.5, 0.1 gives 0.25, and 0.3 lies past the outer radius and gives 1.
    controller->SetMinRad(0.05f);
    controller->SetMaxRad(0.25f);
    Frame();
    struct Case {
        Vec2 viewportOffset; // x: fractions of the width, y: of the height (up)
        float speed;
    } cases[] = {
        {Vec2(0.15f, 0), 0.5f}, {Vec2(0.3f, 0), 1.0f}, {Vec2(0, 0.15f), 0.5f}, {Vec2(-0.1f, 0), 0.25f}};
    for (const auto& c : cases) {
        Down(centre);
        // Width and height are scaled separately, so 0.15 means 81 px sideways but 144 px upwards.
        // The y term is negated because pixels grow downwards while the viewport offset counts up.
        MoveTo(centre + Vec2(c.viewportOffset.x * 540, -c.viewportOffset.y * 960));
        // One frame is enough for the exact speed even with the default lerp power: smoothing
        // applies to the direction, not to the speed.
        Frame();
        EXPECT_NEAR(controller->Speed().Value(), c.speed, 1e-4f)
            << c.viewportOffset.x << "," << c.viewportOffset.y;
        Up(centre);
        Frame();
        EXPECT_EQ(controller->Speed().Value(), 0);
    }
}

TEST_F(JoystickScene, ThumbUpTheScreenSteersForward) {
    controller->SetLerpPower(1000); // no smoothing: one frame reaches the raw direction
    Frame();
    Down(centre);
    // Minus 100 px is up the screen, and it comes out as +1 on the direction's y axis.
    MoveTo(centre + Vec2(0, -100));
    Frame();
    EXPECT_NEAR(controller->InputDirection().x, 0, 1e-5f);
    EXPECT_NEAR(controller->InputDirection().y, 1, 1e-5f);
    MoveTo(centre + Vec2(100, 0));
    Frame();
    EXPECT_NEAR(controller->InputDirection().x, 1, 1e-5f);
}

TEST_F(JoystickScene, ATouchThatNeverLeavesTheDeadRadiusGivesNoSpeedAndNoDirection) {
    controller->SetMinRad(0.05f);
    controller->SetMaxRad(0.25f);
    controller->SetLerpPower(1000);
    // Touching before the stick's first frame must not count as having left the dead radius.
    Down(centre);
    MoveTo(centre + Vec2(20, 0)); // 0.037 of the width
    // Several frames, so that a direction picked up late would show as well. The touch still
    // counts as held, although it steers nowhere.
    Frame(3);
    EXPECT_EQ(controller->Speed().Value(), 0);
    EXPECT_EQ(controller->InputDirection(), Vec2(0));
    EXPECT_TRUE(controller->IsHolding());
}

TEST_F(JoystickScene, ComingBackInsideTheDeadRadiusKeepsTheDirectionAndDropsTheSpeed) {
    controller->SetMinRad(0.05f);
    controller->SetMaxRad(0.25f);
    controller->SetLerpPower(1000);
    Frame();
    Down(centre);
    // 100 px is 0.185 of the width, outside the 0.05 radius, so a direction is set. The next move
    // to 10 px is 0.019, back inside: speed follows the current distance, while the direction
    // keeps its last value.
    MoveTo(centre + Vec2(-100, 0));
    Frame();
    MoveTo(centre + Vec2(-10, 0));
    Frame();
    EXPECT_EQ(controller->Speed().Value(), 0);
    EXPECT_NEAR(controller->InputDirection().x, -1, 1e-5f);
}

TEST_F(JoystickScene, EqualRadiiGiveADirectionButNoSpeed) {
    controller->SetMinRad(0.1f);
    // With no span between the radii the speed ratio would divide by zero; the expected speed is
    // 0, even though 300 px is 0.31 of the height and well past both radii.
    controller->SetMaxRad(0.1f);
    controller->SetLerpPower(1000);
    Frame();
    Down(centre);
    MoveTo(centre + Vec2(0, 300));
    Frame();
    EXPECT_EQ(controller->Speed().Value(), 0);
    EXPECT_NEAR(controller->InputDirection().y, -1, 1e-5f);
}

TEST_F(JoystickScene, AfterReleaseTheDirectionDecaysInsteadOfSnapping) {
    controller->SetLerpPower(1000);
    Frame();
    Down(centre);
    MoveTo(centre + Vec2(200, 0));
    Frame();
    ASSERT_NEAR(controller->InputDirection().x, 1, 1e-5f);
    // The power changes between the two halves of the test: 1000 reaches full right in one frame,
    // then 1 makes the decay slow enough to measure.
    controller->SetLerpPower(1);
    Up(centre + Vec2(200, 0));
    Frame();
    EXPECT_NEAR(controller->InputDirection().x, 1 - kDt, 1e-5f); // about 98 % kept after one frame
    // Sixty frames in total, each keeping 59/60 of the value, leave about 0.36.
    Frame(59);
    EXPECT_GT(controller->InputDirection().x, 0.3f);
    EXPECT_LT(controller->InputDirection().x, 0.4f);
}

// A slow phone's frame eases the stick as far as the fast frames that fill the same time: a turn from
// left to right takes the same game time at 5 frames a second as at 60.
TEST_F(JoystickScene, TheStickTurnsAlikeInOneLongFrameAndInManyShortOnes) {
    Frame();
    struct Case {
        float frame;
        int count; // frames that make 0.2 s
    } cases[] = {{kDt, 12}, {1.0f / 25.0f, 5}, {0.2f, 1}};
    float turned[3] = {};
    for (int i = 0; i < 3; ++i) {
        controller->SetLerpPower(1000); // from fully left
        loop.SetFixedFrameDelta(kDt);
        Down(centre);
        MoveTo(centre + Vec2(-200, 0));
        Frame();
        ASSERT_NEAR(controller->InputDirection().x, -1, 1e-5f);
        // With 14/60 of the gap closed per short frame, 12 frames leave 0.767^12 = 0.04 of the way
        // from -1 to 1, so x ends near 0.92. A plain step of 14 * 0.2 = 2.8 in the one long frame
        // would overshoot or clamp to 1 and fail the comparison.
        controller->SetLerpPower(14); // the shipped stick's
        loop.SetFixedFrameDelta(cases[i].frame);
        MoveTo(centre + Vec2(200, 0));
        Frame(cases[i].count);
        turned[i] = controller->InputDirection().x;
        Up(centre + Vec2(200, 0));
        // Back to short frames before the release frame, so a case's long delta does not leak into
        // the next one.
        loop.SetFixedFrameDelta(kDt);
        Frame();
    }
    EXPECT_GT(turned[0], 0.5f);
    EXPECT_LT(turned[0], 0.99f); // still easing after 0.2 s
    EXPECT_NEAR(turned[1], turned[0], 1e-3f) << "at 25 fps";
    EXPECT_NEAR(turned[2], turned[0], 1e-3f) << "at 5 fps";
}

TEST_F(JoystickScene, RaisesClickedDraggedAndReleasedAroundATouch) {
    int clicked = 0, released = 0;
    std::vector<Vec2> drags;
    auto s1 = controller->Clicked().Subscribe([&] { ++clicked; });
    auto s2 = controller->Released().Subscribe([&] { ++released; });
    auto s3 = controller->Dragged().Subscribe([&](Vec2 d) { drags.push_back(d); });
    Frame();
    Down(centre);
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(controller->IsHolding());
    MoveTo(centre + Vec2(3, -4)); // below any drag threshold: the stick still hears it
    MoveTo(centre + Vec2(3, 6));
    Up(centre + Vec2(3, 6));
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(controller->IsHolding());
    ASSERT_EQ(drags.size(), 2u);
    // Each drag reports the movement since the previous event, not since touch-down, with y
    // flipped to point up: from (3, -4) to (3, 6) in pixels is 10 down, hence (0, -10).
    EXPECT_EQ(drags[0], Vec2(3, 4));
    EXPECT_EQ(drags[1], Vec2(0, -10));
}

// ---------------------------------------------------------------- visible stick

TEST_F(JoystickScene, TheRingJumpsToTheTouchAndGoesHomeOnRelease) {
    AddStick();
    Frame();
    EXPECT_EQ(stick->DefaultPosition(), kRest);
    Down(Vec2(100, 300));
    // Pixel (100, 300) divided by the canvas scale of 0.5 is (200, 600) units.
    EXPECT_EQ(RingRect().AnchoredPosition(), Vec2(200, 600));
    EXPECT_EQ(KnobRect().AnchoredPosition(), Vec2(0));
    EXPECT_TRUE(stick->IsPressed());
    // The first input was measured against the resting ring: far up-left of it, so a full push.
    EXPECT_NEAR(glm::length(stick->Direction()), 1, 1e-4f);
    MoveTo(Vec2(100 + 37.5f, 300)); // half a radius (150 units = 75 px) to the right
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-4f);
    // The knob moves in canvas units: half of the ring's 150 unit radius.
    EXPECT_NEAR(KnobRect().AnchoredPosition().x, 75, 1e-3f);
    Up(Vec2(137.5f, 300));
    EXPECT_EQ(RingRect().AnchoredPosition(), kRest);
    EXPECT_EQ(stick->Direction(), Vec2(0));
    EXPECT_EQ(KnobRect().AnchoredPosition(), Vec2(0));
}

TEST_F(JoystickScene, InputStaysInsideTheUnitCircleAndTheKnobInsideItsRange) {
    AddStick().SetHandleRange(-0.8f); // stored as its absolute value
    Frame();
    Down(Vec2(100, 300));
    // 500 px is more than six radii, so the input is clamped to length 1 before the handle range
    // scales the knob's travel: 150 * 0.8 = 120 units. The reported axis points up and the knob's
    // own y points down, hence the opposite signs.
    MoveTo(Vec2(100, 300 + 500)); // far below
    EXPECT_NEAR(stick->Vertical(), -1, 1e-5f);
    EXPECT_NEAR(KnobRect().AnchoredPosition().y, 150 * 0.8f, 1e-3f); // y-down on screen
}

TEST_F(JoystickScene, OneAxisSticksMoveTheKnobOnlyAlongThatAxis) {
    AddStick().SetAxisOptions(AxisOptions::Horizontal);
    Frame();
    Down(Vec2(100, 300));
    // The thumb moves (30, -40) px, further up than sideways, yet the vertical part is dropped
    // from both the reported value and the knob.
    MoveTo(Vec2(130, 260));
    EXPECT_EQ(stick->Vertical(), 0);
    EXPECT_GT(stick->Horizontal(), 0);
    EXPECT_EQ(KnobRect().AnchoredPosition().y, 0);
    EXPECT_GT(KnobRect().AnchoredPosition().x, 0);
}

TEST_F(JoystickScene, TheDeadZoneZeroesSmallInput) {
    AddStick().SetDeadZone(0.2f);
    Frame();
    Down(Vec2(100, 300));
    MoveTo(Vec2(100 + 7.5f, 300)); // 0.1 radius
    EXPECT_EQ(stick->Direction(), Vec2(0));
    MoveTo(Vec2(100 + 22.5f, 300)); // 0.3 radius
    // Outside the dead zone the input passes through unchanged at 0.3; it is not stretched to
    // start from 0 at the zone's edge, which would give 0.125.
    EXPECT_NEAR(stick->Horizontal(), 0.3f, 1e-4f);
}

TEST_F(JoystickScene, SnappingReportsWholeAxisValues) {
    // With both axes active the angle decides: (10, -60) is about 10 degrees off vertical and
    // loses its x, while 45 degrees keeps both. With one axis the sign is enough, so 20 px, about
    // 0.27 of a radius, already reports a full 1.
    struct Case {
        AxisOptions axis;
        Vec2 offset; // pixels from the ring centre, y down
        Vec2 snapped;
    } cases[] = {
        {AxisOptions::Both, Vec2(10, -60), Vec2(0, 1)}, // up and slightly right
        {AxisOptions::Both, Vec2(50, -50), Vec2(1, 1)}, // diagonal
        {AxisOptions::Both, Vec2(-60, 5), Vec2(-1, 0)}, // left, slightly down
        {AxisOptions::Horizontal, Vec2(20, -60), Vec2(1, 0)},
        {AxisOptions::Vertical, Vec2(20, 30), Vec2(0, -1)},
    };
    AddStick();
    stick->SetSnapX(true);
    stick->SetSnapY(true);
    Frame();
    for (const auto& c : cases) {
        stick->SetAxisOptions(c.axis);
        Down(Vec2(100, 300));
        MoveTo(Vec2(100, 300) + c.offset);
        EXPECT_EQ(stick->Direction(), c.snapped) << c.offset.x << "," << c.offset.y;
        // Releasing sends the ring home, so the next case starts from the same place.
        Up(Vec2(100, 300) + c.offset);
    }
}

TEST_F(JoystickScene, AFollowingRingTrailsAThumbBeyondTheThreshold) {
    AddStick().SetFollowing(true);
    Frame();
    Down(Vec2(100, 300));         // ring at (200, 600) canvas units, radius 150 units = 75 px
    MoveTo(Vec2(100 + 150, 300)); // two radii to the right
    // The ring moves by what exceeds one radius: (2 - 1) * 150 units. It ends one radius behind
    // the thumb, which is why the input stays at exactly 1.
    EXPECT_NEAR(RingRect().AnchoredPosition().x, 200 + 150, 1e-3f);
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-5f);
}

TEST_F(JoystickScene, TheStickFadesInWhenTouchedAndOutWhenReleased) {
    AddStick();
    Frame();
    Down(Vec2(100, 300));
    Frame(); // the fade's first change comes a frame after it starts
    EXPECT_FLOAT_EQ(ringImage->Color().a, 0.5f);
    Frame();
    // The fade takes 0.2 s, or 12 frames, for the 0.5 difference, so its first moving frame adds
    // 0.5 / 12.
    EXPECT_NEAR(ringImage->Color().a, 0.5f + 0.5f * (kDt / 0.2f), 1e-4f);
    EXPECT_NEAR(knobImage->Color().a, ringImage->Color().a, 1e-6f);
    Frame(12);
    EXPECT_NEAR(ringImage->Color().a, 1, 1e-4f);
    Up(Vec2(100, 300));
    // One frame to start, 12 to fade and one to spare.
    Frame(14);
    EXPECT_NEAR(ringImage->Color().a, 0.5f, 1e-4f);
}

TEST_F(JoystickScene, PopupsFadeTheStickOutAndTheGameWindowBringsItBackDuringATouch) {
    Event<bool> shown;
    // The subscriber is shared by all sticks, so it has to be in place before the stick
    // subscribes, and it must be cleared at the end because the lambda refers to the local event.
    UIJoystick::SetWindowShownSubscriber(
        [&](std::function<void(bool)> handler) { return shown.Subscribe(handler); });
    AddStick();
    Frame();
    Down(Vec2(100, 300));
    Frame(15);
    ASSERT_NEAR(ringImage->Color().a, 1, 1e-4f);
    shown.Invoke(false); // a popup
    Frame(15);
    EXPECT_NEAR(ringImage->Color().a, 0, 1e-4f);
    shown.Invoke(true); // back to the game window while the thumb is still down
    Frame(15);
    EXPECT_NEAR(ringImage->Color().a, 1, 1e-4f);
    Up(Vec2(100, 300));
    Frame(15);
    shown.Invoke(true); // the game window with no touch leaves the idle look alone
    Frame(15);
    EXPECT_NEAR(ringImage->Color().a, 0.5f, 1e-4f);
    // Deactivation has to drop the subscription; otherwise the event would keep a handler into a
    // stick that is switched off.
    area->SetActive(false);
    EXPECT_EQ(shown.SubscriberCount(), 0);
    UIJoystick::SetWindowShownSubscriber(nullptr);
}

TEST(JoystickOutsideACanvas, WritesTheErrorAndDoesNothing) {
    testing_support::LogCapture log;
    FrameLoop loop;
    SceneManager scenes(loop);
    SceneObject& o = scenes.CreateScene("S").CreateObject("Stick");
    // A rectangle but no Canvas above it. There is no event system either, so the pointer handlers
    // are called directly.
    o.AddComponent<RectTransform>();
    auto& stick = o.AddComponent<UIJoystick>();
    loop.Tick(kDt);
    // Exactly one error: the later touches must stay quiet as well as harmless.
    EXPECT_EQ(log.Count(LogLevel::Error, "The Joystick is not placed inside a canvas"), 1);
    PointerEventData data;
    data.position = Vec2(10, 10);
    stick.OnPointerDown(data);
    stick.OnDrag(data);
    EXPECT_EQ(stick.Direction(), Vec2(0));
}
