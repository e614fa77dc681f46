/*
 * Checks how raw key, pointer and window events become state that can be polled per frame. Each
 * test opens a frame with BeginFrame, feeds events and reads the result at once, since queries
 * reflect an event as soon as it arrives. A later BeginFrame clears the one-frame edges, movement
 * deltas and event list, and removes pointers that ended or were cancelled. Held keys, pressed
 * pointers and a quit request carry over.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using engine::Input;
using engine::Key;
using engine::PointerEvent;
using engine::PointerKind;
using engine::PointerPhase;
using engine::Vec2;

TEST(InputKeyboard, PressHoldReleaseEdgesLastOneFrame) {
    Input in;
    in.BeginFrame(0);
    in.KeyDown(Key::Space);
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_TRUE(in.AnyKeyDown());

    in.BeginFrame(1);
    in.KeyDown(Key::Space); // auto-repeat from the platform
    // A repeated KeyDown for a held key makes no new edge, so one long press counts as one.
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));

    in.KeyUp(Key::Space);
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));
    in.BeginFrame(2);
    EXPECT_FALSE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.AnyKeyDown());
}

TEST(InputKeyboard, TapWithinOneFrameShowsBothEdges) {
    Input in;
    in.BeginFrame(0);
    in.KeyDown(Key::Escape);
    in.KeyUp(Key::Escape);
    // The edges are stored apart from the held state. Otherwise a tap that starts and ends between
    // two polls would go unnoticed.
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::Escape));
}

TEST(InputKeyboard, ReleaseWithoutPressAndUnknownKeysAreIgnored) {
    Input in;
    in.BeginFrame(0);
    in.KeyUp(Key::A);
    in.KeyDown(Key::Unknown);
    EXPECT_FALSE(in.GetKeyUp(Key::A));
    // Neither call leaves a trace: the release had no press before it, and Unknown does not count
    // as a key.
    EXPECT_FALSE(in.AnyKeyDown());
}

// The keys are all held in the same frame, and expected is their combined direction, with up as
// positive y.
struct DirectionCase {
    std::vector<Key> keys;
    Vec2 expected;
};

class InputKeyboardDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(InputKeyboardDirection, ArrowsAndWasdSteer) {
    Input in;
    in.BeginFrame(0);
    for (Key k : GetParam().keys)
        in.KeyDown(k);
    Vec2 d = in.KeyboardDirection();
    EXPECT_NEAR(d.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(d.y, GetParam().expected.y, 1e-5f);
    // A diagonal must not steer faster than a single key.
    EXPECT_LE(glm::length(d), 1.0f + 1e-5f);
}

// Left with A is one direction given twice and still yields -1. Right with W sums to (1, 1) and is
// scaled to length 1, about 0.707 on each axis. Opposite keys cancel to zero.
INSTANTIATE_TEST_SUITE_P(Cases, InputKeyboardDirection,
                         ::testing::Values(DirectionCase{{}, {0, 0}}, DirectionCase{{Key::Up}, {0, 1}},
                                           DirectionCase{{Key::S}, {0, -1}},
                                           DirectionCase{{Key::Left, Key::A}, {-1, 0}},
                                           DirectionCase{{Key::Right, Key::W}, {0.70710678f, 0.70710678f}},
                                           DirectionCase{{Key::Left, Key::Right}, {0, 0}}));

TEST(InputPointer, MouseDragGoesThroughBeganMovedStationaryEnded) {
    Input in;
    in.BeginFrame(0.5);
    in.PointerDown(Input::kMousePointerId, PointerKind::Mouse, {100, 200});
    ASSERT_NE(in.PrimaryPointer(), nullptr);
    EXPECT_EQ(in.PrimaryPointer()->phase, PointerPhase::Began);
    // The press is stamped with the time passed to BeginFrame, here 0.5.
    EXPECT_DOUBLE_EQ(in.PrimaryPointer()->pressTime, 0.5);

    in.BeginFrame(1);
    EXPECT_EQ(in.PrimaryPointer()->phase, PointerPhase::Stationary);
    in.PointerMove(0, {110, 190});
    in.PointerMove(0, {130, 180});
    const auto* p = in.FindPointer(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->phase, PointerPhase::Moved);
    // The delta adds up all moves of the frame: from (100, 200) through (110, 190) to (130, 180)
    // gives (30, -20).
    EXPECT_EQ(p->delta, Vec2(30, -20));
    EXPECT_EQ(p->pressPosition, Vec2(100, 200));

    in.BeginFrame(2);
    EXPECT_EQ(in.FindPointer(0)->delta, Vec2(0, 0));
    in.PointerUp(0, {130, 180});
    // A released pointer stays findable for the rest of its frame, so that code polling later in
    // the frame still sees it end.
    EXPECT_EQ(in.FindPointer(0)->phase, PointerPhase::Ended);

    in.BeginFrame(3);
    EXPECT_EQ(in.FindPointer(0), nullptr);
    EXPECT_EQ(in.PrimaryPointer(), nullptr);
}

TEST(InputPointer, HoverMovesMousePositionWithoutPointer) {
    Input in;
    in.BeginFrame(0);
    in.PointerMove(Input::kMousePointerId, {40, 50});
    // Without a press there is no pointer and no event; only the mouse position follows.
    EXPECT_TRUE(in.Pointers().empty());
    EXPECT_TRUE(in.PointerEvents().empty());
    EXPECT_EQ(in.MousePosition(), Vec2(40, 50));
}

TEST(InputPointer, TouchesKeepPressOrderAndPrimaryIsTheOldest) {
    Input in;
    in.BeginFrame(0);
    in.PointerDown(5, PointerKind::Touch, {10, 10});
    // The later touch gets the lower id, so ordering by id instead of by press would fail here.
    in.BeginFrame(1);
    in.PointerDown(2, PointerKind::Touch, {20, 20});
    ASSERT_EQ(in.Pointers().size(), 2u);
    EXPECT_EQ(in.PrimaryPointer()->id, 5);
    in.PointerUp(5, {10, 10});
    // The ended touch is removed at this point, and the remaining one becomes primary.
    in.BeginFrame(2);
    ASSERT_EQ(in.Pointers().size(), 1u);
    EXPECT_EQ(in.PrimaryPointer()->id, 2);
    EXPECT_EQ(in.PrimaryPointer()->kind, PointerKind::Touch);
}

TEST(InputPointer, EventsArriveInOrderAndClearEachFrame) {
    Input in;
    in.BeginFrame(0);
    in.PointerDown(0, PointerKind::Mouse, {1, 1});
    in.PointerMove(0, {1, 1}); // no movement, no event
    in.PointerMove(0, {4, 5});
    in.PointerUp(0, {4, 6});
    const auto& ev = in.PointerEvents();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, PointerEvent::Type::Down);
    EXPECT_EQ(ev[1].type, PointerEvent::Type::Move);
    EXPECT_EQ(ev[2].type, PointerEvent::Type::Up);
    EXPECT_EQ(ev[2].position, Vec2(4, 6));
    // A tap within one frame still ends the pointer; its total movement is kept for the frame.
    EXPECT_EQ(in.FindPointer(0)->phase, PointerPhase::Ended);
    // The release position counts as movement too: from (1, 1) to (4, 6) is (3, 5), although the
    // last step raised no Move event.
    EXPECT_EQ(in.FindPointer(0)->delta, Vec2(3, 5));
    in.BeginFrame(1);
    EXPECT_TRUE(in.PointerEvents().empty());
}

TEST(InputPointer, DuplicateDownKeepsOriginalPress) {
    Input in;
    in.BeginFrame(0);
    in.PointerDown(0, PointerKind::Mouse, {10, 10});
    in.BeginFrame(1);
    // A second Down for a pressed id is treated as a move, so the start of a drag is not lost.
    in.PointerDown(0, PointerKind::Mouse, {15, 10});
    const auto* p = in.FindPointer(0);
    EXPECT_EQ(p->pressPosition, Vec2(10, 10));
    EXPECT_EQ(p->position, Vec2(15, 10));
    EXPECT_EQ(p->phase, PointerPhase::Moved);
}

TEST(InputPointer, UpAndMoveOfUnknownPointerDoNothing) {
    Input in;
    in.BeginFrame(0);
    in.PointerUp(7, {1, 1});
    // Id 7 was never pressed, so its move is ignored as well.
    in.PointerMove(7, {2, 2});
    EXPECT_TRUE(in.Pointers().empty());
    EXPECT_TRUE(in.PointerEvents().empty());
}

TEST(InputPointer, CancelAllLiftsPointersAndKeysWithoutClick) {
    Input in;
    in.BeginFrame(0);
    in.PointerDown(0, PointerKind::Mouse, {1, 1});
    in.PointerDown(3, PointerKind::Touch, {2, 2});
    in.KeyDown(Key::W);
    in.BeginFrame(1);
    in.CancelAll();
    EXPECT_EQ(in.FindPointer(0)->phase, PointerPhase::Cancelled);
    EXPECT_EQ(in.FindPointer(3)->phase, PointerPhase::Cancelled);
    EXPECT_FALSE(in.GetKey(Key::W));
    // Keys get an ordinary release edge on cancel, while pointers get Cancel events in place of
    // Up.
    EXPECT_TRUE(in.GetKeyUp(Key::W));
    int cancels = 0, ups = 0;
    for (const auto& e : in.PointerEvents()) {
        cancels += e.type == PointerEvent::Type::Cancel;
        ups += e.type == PointerEvent::Type::Up;
    }
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(ups, 0);
    in.PointerUp(0, {1, 1}); // the late up of a cancelled press is not a click
    EXPECT_EQ(in.PointerEvents().back().type, PointerEvent::Type::Cancel);
    in.BeginFrame(2);
    // Cancelled pointers last until the next frame, just as ended ones do.
    EXPECT_TRUE(in.Pointers().empty());
}

TEST(InputWindow, QuitStaysRequestedAndResizeIsAnEdge) {
    Input in;
    in.BeginFrame(0);
    in.SetScreenSize({540, 960});
    EXPECT_TRUE(in.ScreenResized());
    in.BeginFrame(1);
    // Setting the same size again is not a resize.
    in.SetScreenSize({540, 960});
    EXPECT_FALSE(in.ScreenResized());
    in.RequestQuit();
    in.BeginFrame(2);
    // Requested in the previous frame and still set, so BeginFrame does not clear it.
    EXPECT_TRUE(in.QuitRequested());
    EXPECT_EQ(in.ScreenSize(), Vec2(540, 960));
}
