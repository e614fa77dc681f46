/*
 * Presses buttons through the real event system: pointer events at canvas positions go through the
 * raycaster to the component under test, and frames then run the animations. The bounce and world
 * buttons are checked for their squash, their spring back and which presses count as clicks. The
 * toggles are checked for showing the state that their function returns, and the empty graphic for
 * taking touches without drawing. Pointer events act at once, while scale changes need frames.
 */
#include "game/ui/BounceButton.h"
#include "game/ui/EmptyGraphics.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/ToggleColorButton.h"
#include "game/ui/WorldButton.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/LogCapture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

using namespace engine;
using namespace furrow;

namespace {

// Both anchors sit on the parent's zero corner and the pivot is the middle, so `position` is the
// centre of the box. At (270, 480) with size 200x100 it covers x 170 to 370 and y 430 to 530.
RectLayout Box(Vec2 position, Vec2 size) {
    RectLayout l;
    l.anchorMin = l.anchorMax = Vec2(0);
    l.pivot = Vec2(0.5f);
    l.anchoredPosition = position;
    l.sizeDelta = size;
    return l;
}

// A 540x960 screen canvas at scale 1 with a 200x100 button in the middle.
class Buttons : public ui_test::UiFixture {
protected:
    Buttons() : events(scenes) {
        events.SetScreenSize(Vec2(540, 960));
        SceneObject& root = scene.CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        Canvas& canvas = root.AddComponent<Canvas>();
        // The reference resolution equals the screen size, which keeps the scale at 1, so pointer
        // positions and layout units are the same numbers.
        canvas.SetReferenceResolution(Vec2(540, 960));
        canvas.SetScreenSize(Vec2(540, 960));
        // Makes the canvas's graphics reachable for the event system's raycasts, which every press
        // in these tests relies on.
        root.AddComponent<GraphicRaycaster>();
        canvasObject = &root;
    }

    SceneObject& AddButtonObject(const char* name) {
        SceneObject& o = canvasObject->CreateChild(name);
        o.AddComponent<RectTransform>().SetLayout(Box(kCentre, Vec2(200, 100)));
        o.AddComponent<UiImage>();
        return o;
    }

    void Send(PointerEvent::Type type, Vec2 p) {
        // The pointer id is always 1, so a Down and the Move and Up after it belong to one touch.
        events.Process(PointerEvent{type, 1, PointerKind::Touch, p});
    }

    static constexpr Vec2 kCentre{270, 480};
    EventSystem events;
    SceneObject* canvasObject = nullptr;
};

} // namespace

TEST_F(Buttons, BounceButtonSquashesOnUnscaledTimeAndSpringsBackWhenDraggedOff) {
    SceneObject& o = AddButtonObject("Play");
    // Inactive while it is set up, so the button first becomes active with its scale and its
    // objects in place.
    o.SetActive(false);
    auto& button = o.AddComponent<BounceButton>();
    button.SetScaleReference(0.8f);
    button.SetScaleObjects({WeakRef(o.GetComponent<RectTransform>())});
    o.SetActive(true);
    int pressed = 0, released = 0, clicks = 0;
    Subscription s1 = button.Pressed().Subscribe([&] { ++pressed; });
    Subscription s2 = button.Released().Subscribe([&] { ++released; });
    Subscription s3 = button.OnClick().Subscribe([&] { ++clicks; });
    loop.GetTime().timeScale = 0; // a paused game still squashes its buttons

    Send(PointerEvent::Type::Down, kCentre);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(pressed, 1);
    Frames(2);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 0.8f, 1e-4);

    // 300 units from the centre, while the button ends after 50, so the touch is clearly outside.
    Send(PointerEvent::Type::Move, kCentre + Vec2(0, 300)); // off the button
    EXPECT_FALSE(button.IsPressed());
    // The drag has to release the button before the finger is lifted. The exact number of signals
    // is left open.
    EXPECT_GE(released, 1);
    Frames(2);
    // Two frames into the spring the scale has left 0.8 and needs more frames to reach 1, so the
    // way back is animated and not a jump.
    EXPECT_GT(o.GetTransform().LocalScale().x, 0.8f) << "springing back";
    Send(PointerEvent::Type::Up, kCentre + Vec2(0, 300));
    Frames(6);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.0f, 1e-4);
    EXPECT_EQ(clicks, 0) << "a press dragged off is no click";
}

TEST_F(Buttons, BounceButtonClicksWhenReleasedOnItAndReleasesWhenDeactivatedPressed) {
    SceneObject& o = AddButtonObject("Play");
    auto& button = o.AddComponent<BounceButton>();
    button.SetScaleObjects({WeakRef(o.GetComponent<RectTransform>())});
    int released = 0, clicks = 0;
    Subscription s1 = button.Released().Subscribe([&] { ++released; });
    Subscription s2 = button.OnClick().Subscribe([&] { ++clicks; });

    Send(PointerEvent::Type::Down, kCentre);
    Send(PointerEvent::Type::Up, kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(released, 1);

    // Reset because the click above may have counted more than one release. From here exactly one
    // is expected.
    released = 0;
    Send(PointerEvent::Type::Down, kCentre);
    Frames(1);
    // Deactivated with the finger still down. No Up is sent, so the release has to come from the
    // button itself, or listeners would take it as held for good.
    o.SetActive(false);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(released, 1);
}

TEST_F(Buttons, WorldButtonSpringsBackWithABounceWhenThePressLeavesItAndRunsItsActionOnAClick) {
    SceneObject& o = AddButtonObject("Bubble");
    o.SetActive(false);
    auto& button = o.AddComponent<WorldButton>();
    button.SetScaleReference(0.8f);
    button.SetScaleObjects({WeakRef(o.GetComponent<RectTransform>())});
    o.SetActive(true);
    int actions = 0;
    testing_support::LogCapture log;
    // The first click comes before Setup, to show that a button without an action can be clicked.
    Send(PointerEvent::Type::Down, kCentre);
    Send(PointerEvent::Type::Up, kCentre);
    EXPECT_EQ(log.Count(LogLevel::Info, "Clicked"), 1) << "a click with no action set is only logged";
    button.Setup([&] { ++actions; });
    loop.GetTime().timeScale = 0; // the squash runs on unscaled time

    Send(PointerEvent::Type::Down, kCentre);
    Frames(2);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 0.8f, 1e-4);
    Send(PointerEvent::Type::Move, kCentre + Vec2(0, 300)); // off it: the pointer exits
    // The overshoot lies somewhere within the spring and is over by its end, so the largest scale
    // of all six frames is kept.
    float highest = 0;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        highest = std::max(highest, o.GetTransform().LocalScale().x);
    }
    EXPECT_GT(highest, 1.0f) << "an elastic spring overshoots";
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.0f, 1e-4);
    Send(PointerEvent::Type::Up, kCentre + Vec2(0, 300));
    EXPECT_EQ(actions, 0) << "a press that left the button is no click";

    Send(PointerEvent::Type::Down, kCentre);
    Send(PointerEvent::Type::Up, kCentre);
    EXPECT_EQ(actions, 1);
    // One click without an action plus one with it. The press that was dragged off adds nothing to
    // the log either.
    EXPECT_EQ(log.Count(LogLevel::Info, "Clicked"), 2);
    // An empty function takes the action away again, so the next click leaves the count at 1.
    button.Setup({});
    Send(PointerEvent::Type::Down, kCentre);
    Send(PointerEvent::Type::Up, kCentre);
    EXPECT_EQ(actions, 1) << "cleared";
}

TEST_F(Buttons, ToggleShowsTheStateItsFunctionReturns) {
    SceneObject& o = AddButtonObject("Sound");
    SceneObject& label = o.CreateChild("Label");
    label.AddComponent<RectTransform>();
    Text& text = label.AddComponent<Text>();
    auto& toggle = o.AddComponent<ToggleButton>();
    // The textures only need to differ, so that the image shows which sprite is set.
    UiSprite on, off;
    on.texture = 1;
    off.texture = 2;
    toggle.SetImage(o.GetComponent<UiImage>());
    toggle.SetText(&text);
    toggle.SetSprites(on, off);

    bool sound = true;
    // The first function flips the state and returns the new one, which picks the sprite. The
    // second gives the label for it. The first press turns `sound` from true to false, so texture
    // 2 and "OFF" follow.
    toggle.Setup(
        sound, [&] { return sound = !sound; }, [&] { return std::string(sound ? "ON" : "OFF"); });
    EXPECT_EQ(o.GetComponent<UiImage>()->Texture(), 1u);
    EXPECT_EQ(text.GetText(), "ON");

    toggle.Press();
    EXPECT_FALSE(sound);
    EXPECT_EQ(o.GetComponent<UiImage>()->Texture(), 2u) << "the function returned false";
    EXPECT_EQ(text.GetText(), "OFF");

    // Press() was called directly above. The same toggle now goes through a touch, which must flip
    // it exactly once.
    Send(PointerEvent::Type::Down, kCentre);
    Send(PointerEvent::Type::Up, kCentre);
    EXPECT_TRUE(sound);
    EXPECT_EQ(o.GetComponent<UiImage>()->Texture(), 1u);
}

TEST_F(Buttons, ToggleWithoutAnActionIgnoresClicksAndColorToggleTints) {
    SceneObject& o = AddButtonObject("Vibration");
    auto& toggle = o.AddComponent<ToggleColorButton>();
    toggle.SetImage(o.GetComponent<UiImage>());
    toggle.Press(); // no Setup yet: nothing to toggle, nothing thrown

    const Rgba green{0, 1, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    toggle.SetColors(green, grey);
    // Starts off and its action always returns true, so one press takes the green channel from 0.5
    // to 1.
    toggle.Setup(false, [] { return true; });
    EXPECT_EQ(o.GetComponent<UiImage>()->Color().g, grey.g);
    toggle.Press();
    EXPECT_EQ(o.GetComponent<UiImage>()->Color().g, green.g);
}

TEST_F(Buttons, EmptyGraphicsDrawsNothingButTakesTouches) {
    SceneObject& o = AddButtonObject("TouchArea");
    // The image shares the object and the rectangle with the area, so it is taken out of raycasts.
    // Otherwise it could be the one that is hit.
    o.GetComponent<UiImage>()->SetRaycastTarget(false);
    auto& area = o.AddComponent<EmptyGraphics>();
    UiTriangles triangles;
    area.Populate(o.GetComponent<RectTransform>()->Rect(), triangles);
    EXPECT_TRUE(triangles.empty());

    std::vector<RaycastResult> hits = events.RaycastAll(kCentre);
    // Stops the test before front() is called on an empty list, which would be undefined
    // behaviour.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().graphic.Get(), &area);
}
