/*
 * Exercises the tween engine directly, without scenes or components: a tween reads a value through
 * a getter, writes it through a setter, and is moved on by explicit time steps. Most checks pick a
 * moment, work out the playhead from the steps taken so far, and compare the value or the number
 * of writes. The manager shares ownership of a running tween, so a test may drop its handle and
 * the tween plays on. A completed tween is killed by default, which is why tests that replay one
 * call SetAutoKill(false) first.
 */
#include "TweenTestSupport.h"

#include "engine/loop/FrameLoop.h"
#include "tests/support/LogCapture.h"

#include <cmath>

using namespace engine;
using tween_test::TweenTest;
using tween_test::Value;

// ---- playing

TEST_F(TweenTest, PlaysFromTheCurrentValueToTheEndAndDiesAtCompletion) {
    // From 2 to 6 in one second: 0.25 s gives 2 + 4 * 0.25 = 3, and 0.75 s gives 5. The last step
    // overshoots to 1.25 s and must be held at the end.
    Value x{2};
    int completed = 0;
    auto t = FloatTo(x, 6, 1);
    t->OnComplete([&] { ++completed; });
    EXPECT_TRUE(t->IsPlaying());
    Step(0.25f);
    EXPECT_FLOAT_EQ(x.v, 3);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.v, 5);
    Step(0.5f);
    EXPECT_EQ(x.v, 6); // exactly the end value
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsActive());
    // Comparing write counts catches a dead tween that keeps writing the same end value, which the
    // value alone would not show.
    const int writes = x.writes;
    Step(0.5f, 3);
    EXPECT_EQ(x.writes, writes);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, EasesByKindAndByCurve) {
    Value a, b;
    tweens.To<float>(a.Get(), a.Set(), 10, 1)->SetEase(Ease::InQuad);
    // The curve is authored over 0 to 2 and not over 0 to 1, so the engine has to map the tween's
    // progress onto the curve's own span.
    tweens.To<float>(b.Get(), b.Set(), 10, 2)->SetEase(Curve({{0, 0, 0, 0}, {2, 1, 0, 0}}));
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.v, 10 * 0.25f);
    // The curve's own time axis (0..2) spans the tween: a quarter through is its time 0.5.
    EXPECT_NEAR(b.v, 10 * Curve::EaseInOut(0, 0, 2, 1).Evaluate(0.5f), 1e-5f);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    // A manager of its own, so that a default ease set on the fixture's manager cannot influence
    // the result.
    TweenManager fresh;
    EXPECT_EQ(fresh.DefaultEase(), Ease::OutQuad);
    Value x;
    fresh.To<float>(x.Get(), x.Set(), 1, 1);
    fresh.Update(UpdateType::Normal, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(x.v, 0.75f);
}

TEST_F(TweenTest, WaitsOutItsDelayBeforeReadingOrWriting) {
    Value x{1};
    auto t = FloatTo(x, 3, 1);
    t->SetDelay(0.5f);
    Step(0.3f);
    EXPECT_EQ(x.writes, 0);
    EXPECT_TRUE(t->IsPlaying());
    // The two steps add up to 0.75 s, and what is left of the frame that ends the delay already
    // counts: 2 + (3 - 2) * 0.25 = 2.25.
    x.v = 2;     // changed during the delay: the tween starts from here
    Step(0.45f); // 0.25 s into the tween
    EXPECT_FLOAT_EQ(x.v, 2.25f);
}

TEST_F(TweenTest, RewindShowsTheStartAndReplaysReuseTheFirstStartValue) {
    Value x{1};
    auto t = FloatTo(x, 5, 1);
    t->SetAutoKill(false);
    t->Rewind(); // the first application: the start value (1) is taken here
    EXPECT_FALSE(t->IsPlaying());
    // This outside change must be ignored, because the start is already fixed at 1: half way is 1
    // + 4 * 0.5 = 3, not 7.
    x.v = 9;
    t->Play();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.v, 3);
    Step(1);
    EXPECT_EQ(x.v, 5);
    EXPECT_TRUE(t->IsActive());

    x.v = -4;
    t->Rewind();
    EXPECT_EQ(x.v, 1);
    t->Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(x.v, 2);
    t->Restart();
    EXPECT_EQ(x.v, 1);
}

TEST_F(TweenTest, RewindingWithoutTheDelaySkipsItOnTheNextPlay) {
    Value x;
    auto t = FloatTo(x, 1, 1);
    t->SetDelay(1).SetAutoKill(false);
    // One second of delay, one of playing, and some to spare.
    Step(2.5f);
    ASSERT_TRUE(t->IsComplete());
    t->Rewind(false);
    t->Play();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    // With the delay restored, the first 0.5 s passes inside it and the value stays at 0. After
    // 1.5 s in all, 0.5 s has been played.
    t->Rewind(true);
    t->Play();
    Step(0.5f);
    EXPECT_EQ(x.v, 0);
    Step(1);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
}

TEST_F(TweenTest, ACompletedTweenPlaysAgainOnlyAfterRewindOrRestart) {
    Value x;
    auto t = FloatTo(x, 1, 1);
    t->SetAutoKill(false);
    Step(1);
    ASSERT_TRUE(t->IsComplete());
    // Play() resumes from the playhead, which is already at the end, so there is nothing left to
    // run.
    t->Play();
    EXPECT_FALSE(t->IsPlaying());
    t->Restart();
    EXPECT_TRUE(t->IsPlaying());
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
}

TEST_F(TweenTest, PausesAndResumesWhereItWas) {
    Value x;
    auto t = FloatTo(x, 1, 1);
    Step(0.25f);
    t->Pause();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.v, 0.25f);
    EXPECT_FALSE(t->IsPlaying());
    t->Play();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.v, 0.75f);
}

// ---- backwards

TEST_F(TweenTest, PlaysBackwardsFromTheMiddleAndStopsAtTheStart) {
    Value x;
    int completed = 0;
    auto t = FloatTo(x, 10, 1);
    t->OnComplete([&] { ++completed; });
    Step(0.6f);
    // The playhead turns round at 0.6 and 0.2 s later stands at 0.4, hence 4. The next step would
    // take it below zero and is stopped at the start.
    t->PlayBackwards();
    EXPECT_TRUE(t->IsBackwards());
    Step(0.2f);
    EXPECT_FLOAT_EQ(x.v, 4);
    Step(1);
    EXPECT_EQ(x.v, 0);
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_FALSE(t->IsComplete());
    EXPECT_TRUE(t->IsActive()); // reaching the start is not completion: nothing to auto-kill
    EXPECT_EQ(completed, 0);
    // Play() also turns the direction forward again.
    t->Play();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.v, 5);
}

TEST_F(TweenTest, PlaysBackwardsFromItsEndOnceKept) {
    Value x;
    auto t = FloatTo(x, 10, 1);
    t->SetAutoKill(false).SetDelay(5);
    // Complete() jumps over the five-second delay as well, so the end value is there without a
    // single step.
    t->Complete();
    EXPECT_EQ(x.v, 10);
    t->PlayBackwards();
    EXPECT_FALSE(t->IsComplete());
    Step(0.25f); // no delay going backwards
    EXPECT_FLOAT_EQ(x.v, 7.5f);
}

TEST_F(TweenTest, PlayBackwardsAtTheStartDoesNothing) {
    Value x{3};
    auto t = FloatTo(x, 10, 1);
    // Rewinding puts the playhead at 0, so playing backwards has no distance to cover and must not
    // leave the tween marked as playing.
    t->Rewind();
    t->PlayBackwards();
    EXPECT_FALSE(t->IsPlaying());
    Step(0.5f);
    EXPECT_EQ(x.v, 3);
}

// ---- loops

struct LoopCase {
    // -1 stands for endless.
    int loops;
    LoopType type;
    float elapsed;
    float expected;
    bool complete;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// The whole time is covered in a single step, so one update has to cross several loop ends and
// still land on the right value.
TEST_P(TweenLoops, ValueAtElapsedTime) {
    const LoopCase& c = GetParam();
    Value x;
    auto t = FloatTo(x, 10, 1);
    t->SetLoops(c.loops, c.type).SetAutoKill(false);
    Step(c.elapsed);
    EXPECT_NEAR(x.v, c.expected, 1e-4f);
    EXPECT_EQ(t->IsComplete(), c.complete);
}

// The tween runs from 0 to 10 in one second. At 1.25 s a Restart loop is a quarter into its second
// run, 2.5, while a Yoyo loop is on its way back, 10 * (1 - 0.25) = 7.5. Past the end, three yoyo
// loops rest at 10 and two rest at 0. At 101.25 s the endless yoyo has 101 loops behind it, an odd
// number, so it is running back.
INSTANTIATE_TEST_SUITE_P(Tween, TweenLoops,
                         ::testing::Values(LoopCase{3, LoopType::Restart, 1.25f, 2.5f, false},
                                           LoopCase{3, LoopType::Restart, 2.75f, 7.5f, false},
                                           LoopCase{3, LoopType::Restart, 9, 10, true},
                                           LoopCase{3, LoopType::Yoyo, 1.25f, 7.5f, false},
                                           LoopCase{3, LoopType::Yoyo, 2.25f, 2.5f, false},
                                           LoopCase{3, LoopType::Yoyo, 9, 10, true},
                                           LoopCase{2, LoopType::Yoyo, 9, 0, true},
                                           LoopCase{-1, LoopType::Yoyo, 101.25f, 7.5f, false},
                                           LoopCase{-1, LoopType::Restart, 100.5f, 5, false}));

TEST_F(TweenTest, YoyoLoopsSwingFrameByFrameAndCountSteps) {
    Value x;
    int steps = 0, completed = 0;
    auto t = FloatTo(x, 1, 1);
    // The step callback fires at the end of every loop, the last included, so four loops give four
    // steps but one completion.
    t->SetLoops(4, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completed; });
    std::vector<float> seen;
    for (int i = 0; i < 16; ++i) {
        Step(0.25f);
        seen.push_back(x.v);
    }
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0,
                                         0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "frame " << i;
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndIgnoreComplete) {
    Value x;
    int completed = 0;
    auto t = FloatTo(x, 1, 0.5f);
    t->SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    // 200 steps of 0.1 s are 20 s, which is 40 loops of half a second.
    Step(0.1f, 200);
    // An endless tween has no end to jump to, so this call must leave it playing.
    t->Complete();
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(t->CompletedLoops(), 40);
    EXPECT_TRUE(std::isinf(t->Duration()));
}

// Playing backwards retraces the whole timeline and does not just reverse the current swing. Going
// from 1.5 back to 1.25 makes the value rise from 0.5 to 0.75, because the second loop itself ran
// downwards.
TEST_F(TweenTest, PlaysBackwardsAcrossYoyoLoops) {
    Value x;
    auto t = FloatTo(x, 1, 1);
    t->SetLoops(2, LoopType::Yoyo);
    Step(1.5f); // going back: 0.5
    t->PlayBackwards();
    Step(0.25f); // playhead 1.25: second loop, reversed: 0.75
    EXPECT_NEAR(x.v, 0.75f, 1e-5f);
    Step(0.5f); // playhead 0.75: first loop: 0.75
    EXPECT_NEAR(x.v, 0.75f, 1e-5f);
    Step(1);
    EXPECT_EQ(x.v, 0);
    EXPECT_FALSE(t->IsPlaying());
}

// ---- jumps and ends

TEST_F(TweenTest, CompleteJumpsToTheEndFiresAndKills) {
    Value x;
    int completed = 0, killed = 0;
    auto t = FloatTo(x, 4, 1);
    // Three yoyo loops, an odd number, so the final value is 4 and not the start.
    t->SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Step(0.2f);
    t->Complete();
    EXPECT_EQ(x.v, 4);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t->IsActive());
}

// A plain kill leaves the value where it was: 4 * 0.25 = 1. Kill(true) first jumps to the end, so
// y reaches 4. The completion callback sits only on the first tween and must stay silent.
TEST_F(TweenTest, KillStopsItWithoutCompletingUnlessAsked) {
    Value x, y;
    int completed = 0, killed = 0;
    auto a = FloatTo(x, 4, 1);
    a->OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    auto b = FloatTo(y, 4, 1);
    Step(0.25f);
    a->Kill();
    b->Kill(true);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x.v, 1);
    EXPECT_EQ(y.v, 4);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    a->Kill(); // twice: nothing more
    // A killed tween cannot be revived: the handle is still valid, but restarting it has no
    // effect.
    a->Restart();
    Step(0.25f);
    EXPECT_EQ(killed, 1);
    EXPECT_FLOAT_EQ(x.v, 1);
}

TEST_F(TweenTest, GotoJumpsWithoutCallbacksAndPauses) {
    Value x;
    int completed = 0;
    auto t = FloatTo(x, 10, 1);
    t->SetLoops(2, LoopType::Yoyo).SetDelay(3).OnComplete([&] { ++completed; });
    // Positions leave out the delay: 1.25 is a quarter into the second, returning loop, so 10 * (1
    // - 0.25) = 7.5.
    t->Goto(1.25f);
    EXPECT_FLOAT_EQ(x.v, 7.5f);
    EXPECT_FALSE(t->IsPlaying());
    // The end of both loops. The tween counts as complete, yet neither the callback nor the
    // automatic kill takes place, so it can still be moved.
    t->Goto(2, true);
    EXPECT_EQ(x.v, 0);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t->IsActive());
    // A jump can also leave the completed state; passing true keeps it playing from 0.5.
    t->Goto(0.5f, true);
    Step(0.25f); // the delay counts as elapsed after a jump
    EXPECT_FLOAT_EQ(x.v, 7.5f);
}

// With no duration there is no fraction to compute. The rewound tween must still show its start,
// and any step, however short, must take it to the end and complete it.
TEST_F(TweenTest, AZeroLengthTweenSetsItsEndOnTheFirstFrame) {
    Value x{1};
    int completed = 0;
    auto t = FloatTo(x, 8, 0);
    t->SetAutoKill(false).OnComplete([&] { ++completed; });
    t->Rewind();
    EXPECT_EQ(x.v, 1);
    t->Play();
    Step(0.016f);
    EXPECT_EQ(x.v, 8);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t->Duration(), 0.0f);
}

// ---- callbacks that take over

TEST_F(TweenTest, ACallbackMayRestartItsOwnTween) {
    Value x;
    int completed = 0;
    std::shared_ptr<ValueTween<float>> t = FloatTo(x, 1, 1);
    t->OnComplete([&] {
        // The callback has to run before the automatic kill, and a restart inside it must cancel
        // that kill. Eight steps of 0.5 s are 4 s, room for three runs of a second; the third does
        // not restart, so the tween dies.
        if (++completed < 3)
            t->Restart();
    });
    Step(0.5f, 8);
    EXPECT_EQ(completed, 3);
    EXPECT_FALSE(t->IsActive());
    t->OnComplete(nullptr); // break the capture cycle
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensWhileTheManagerUpdates) {
    Value x, y, z;
    std::shared_ptr<Tween> other = FloatTo(y, 1, 1);
    auto t = FloatTo(x, 1, 0.5f);
    t->OnComplete([&] {
        // The other tween was made earlier and has already had its first step when this runs, so y
        // stays at 0.5 afterwards.
        other->Kill();
        FloatTo(z, 1, 1);
    });
    Step(0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(y.v, 0.5f);
    EXPECT_FLOAT_EQ(z.v, 0.5f); // made during the first update, played from the next
    // Only the tween on z is left; the other two were killed and completed.
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

// ---- values

TEST_F(TweenTest, RelativeAndFromValues) {
    Value x{3}, y{100};
    // A relative end is an offset: 3 + 2 = 5, with 4 half way. With SetFrom() the present value of
    // 100 plays no part, and half way from 20 to 10 is 15.
    FloatTo(x, 2, 1)->SetRelative();
    FloatTo(y, 10, 1)->SetFrom(20);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.v, 4);
    EXPECT_FLOAT_EQ(y.v, 15);
    Step(0.5f);
    EXPECT_EQ(x.v, 5);
    EXPECT_EQ(y.v, 10);
}

TEST_F(TweenTest, VectorsColoursAndRotations) {
    Vec3 p(0);
    Rgba c{1, 0, 0, 1};
    Quat q = kIdentityRotation;
    tweens.To<Vec3>([&] { return p; }, [&](const Vec3& v) { p = v; }, Vec3(2, 4, -6), 1);
    tweens.To<Rgba>([&] { return c; }, [&](const Rgba& v) { c = v; }, Rgba{0, 1, 0, 0}, 1);
    // Half of a 90 degree turn is 45. The rotation's end is not compared exactly below, unlike
    // those of the vector and the colour.
    tweens.To<Quat>([&] { return q; }, [&](const Quat& v) { q = v; }, EulerDegrees(Vec3(0, 90, 0)), 1);
    Step(0.5f);
    EXPECT_NEAR(glm::distance(p, Vec3(1, 2, -3)), 0, 1e-5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_NEAR(ToEulerDegrees(q).y, 45, 1e-3f);
    Step(0.5f);
    EXPECT_EQ(p, Vec3(2, 4, -6));
    EXPECT_EQ(c, (Rgba{0, 1, 0, 0}));
}

// A full turn ends on the orientation it began with, so blending between the start and end
// rotations would not move at all. RotateBy() has to follow the angle itself.
TEST_F(TweenTest, RotateByTurnsAboutItsOwnAxesPastAHalfTurn) {
    Quat q = EulerDegrees(Vec3(90, 0, 0));
    const Quat start = q;
    tweens.RotateBy([&] { return q; }, [&](const Quat& v) { q = v; }, Vec3(0, 0, 360), 1);
    Step(0.5f);
    // Half of a full turn about the local z axis, after the start rotation.
    const Quat half = start * glm::angleAxis(glm::radians(180.0f), Vec3(0, 0, 1));
    EXPECT_NEAR(std::fabs(glm::dot(q, half)), 1, 1e-5f);
    // Two rotations 180 degrees apart have a quaternion dot product of cos(90 degrees) = 0, so
    // this shows that the object really has turned away.
    EXPECT_LT(std::fabs(glm::dot(q, start)), 1e-3f);
    Step(0.5f);
    EXPECT_NEAR(std::fabs(glm::dot(q, start)), 1, 1e-5f);
}

// ---- time

TEST_F(TweenTest, UnscaledAndFixedTweensTakeTheirOwnTime) {
    Value scaled, unscaled, fixed;
    FloatTo(scaled, 1, 1);
    FloatTo(unscaled, 1, 1)->SetUnscaledTime(true);
    FloatTo(fixed, 1, 1)->SetUpdate(UpdateType::Fixed);
    Step(0.0f, 1, 0.25f); // time scale 0
    EXPECT_EQ(scaled.v, 0);
    EXPECT_FLOAT_EQ(unscaled.v, 0.25f);
    // The fixed tween must not see ordinary updates at all; it moves only when the Fixed update
    // below is run.
    EXPECT_EQ(fixed.writes, 0);
    tweens.Update(UpdateType::Fixed, 0.02f, 0.02f);
    EXPECT_FLOAT_EQ(fixed.v, 0.02f);
}

TEST_F(TweenTest, RunsOnTheFrameLoopPhases) {
    FrameLoop loop;
    loop.SetFixedFrameDelta(0.05f);
    tweens.Attach(loop);
    Value normal, late, fixed, unscaled;
    FloatTo(normal, 1, 1);
    FloatTo(late, 1, 1)->SetUpdate(UpdateType::Late);
    FloatTo(fixed, 1, 1)->SetUpdate(UpdateType::Fixed);
    FloatTo(unscaled, 1, 1)->SetUnscaledTime(true);
    for (int i = 0; i < 4; ++i)
        loop.Tick(0);
    EXPECT_NEAR(normal.v, 0.2f, 1e-5f);
    EXPECT_NEAR(late.v, 0.2f, 1e-5f);
    EXPECT_GT(fixed.v, 0.15f);
    // The number of physics steps in four frames depends on the loop's own fixed step, so the
    // value is held against the loop's fixed time and not against 0.2.
    EXPECT_NEAR(fixed.v, loop.GetTime().fixedTime, 1e-5f); // every physics step so far, no more
    loop.GetTime().timeScale = 0;
    loop.Tick(0);
    EXPECT_NEAR(normal.v, 0.2f, 1e-5f);
    EXPECT_NEAR(unscaled.v, 0.25f, 1e-5f);
    // The loop is local to this test while the manager belongs to the fixture, so the link has to
    // be cut before the loop goes. After it, a tick must move nothing.
    tweens.Detach();
    loop.GetTime().timeScale = 1;
    loop.Tick(0);
    EXPECT_NEAR(unscaled.v, 0.25f, 1e-5f);
}

// Half way, the first tween writes 5; the second takes that as its start and writes 5 + (-10 - 5)
// * 0.5 = -2.5. Another update order would give another result.
TEST_F(TweenTest, TweensOnOneValueRunInTheOrderTheyWereMade) {
    Value x;
    FloatTo(x, 10, 1);
    FloatTo(x, -10, 1);
    Step(0.5f);
    // The second starts from what the first has just written (5), and its write wins.
    EXPECT_FLOAT_EQ(x.v, -2.5f);
    Step(0.5f);
    EXPECT_EQ(x.v, -10);
}

// ---- targets, links and the manager's end

TEST_F(TweenTest, ControlsTweensByTarget) {
    int button = 0, other = 0;
    Value a, b, c;
    FloatTo(a, 1, 1)->SetTarget(&button);
    FloatTo(b, 1, 1)->SetTarget(&button);
    FloatTo(c, 1, 1)->SetTarget(&other);
    EXPECT_TRUE(tweens.IsTweening(&button));
    EXPECT_EQ(tweens.Pause(&button), 2);
    EXPECT_FALSE(tweens.IsTweening(&button));
    Step(0.5f);
    EXPECT_EQ(a.writes + b.writes, 0);
    EXPECT_EQ(tweens.Play(&button), 2);
    EXPECT_EQ(tweens.Complete(&button), 2);
    EXPECT_EQ(a.v, 1);
    EXPECT_EQ(tweens.Kill(&other), 1);
    // The tween was killed by the call before, so there is nothing left to count.
    EXPECT_EQ(tweens.Kill(&other), 0);
    EXPECT_FALSE(tweens.IsTweening(&other));
}

TEST_F(TweenTest, ATweenWhoseLinkDiesIsKilledWithoutTouchingItsTarget) {
    Value x;
    bool alive = true;
    int killed = 0;
    auto t = FloatTo(x, 1, 1);
    // The link is polled, not notified: the manager calls it during an update and must do so
    // before writing, because the target may already be gone.
    t->SetLink([&] { return alive; }).OnKill([&] { ++killed; });
    Step(0.25f);
    alive = false;
    const int writes = x.writes;
    Step(0.25f);
    EXPECT_EQ(x.writes, writes);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(killed, 1);
    // Calls on the dead handle must not reach the target either.
    t->Rewind();
    EXPECT_EQ(x.writes, writes);
}

// Without a check during the delay, the tween would linger for ten seconds after its owner had
// gone.
TEST_F(TweenTest, ALinkDeadDuringTheDelayKillsAtOnce) {
    Value x;
    bool alive = true;
    auto t = FloatTo(x, 1, 1);
    t->SetDelay(10).SetLink([&] { return alive; });
    Step(0.1f);
    alive = false;
    Step(0.1f);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(x.writes, 0);
}

// Plain TEST without the fixture, because the manager has to be destroyed in the middle of the
// test. The handle keeps the tween object in memory, but the tween must be dead, and later calls
// on it must leave x where the last update put it.
TEST(TweenManager, HandlesOutliveTheManagerAsDeadTweens) {
    Value x;
    std::shared_ptr<Tween> t;
    {
        TweenManager tweens;
        t = tweens.To<float>(x.Get(), x.Set(), 1, 1);
        tweens.Update(UpdateType::Normal, 0.5f, 0.5f);
    }
    EXPECT_FALSE(t->IsActive());
    t->Restart();
    t->Complete();
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_NEAR(x.v, 0.75f, 1e-6f); // OutQuad at half
}

TEST_F(TweenTest, DeadTweensAreFreedAfterTheFrame) {
    Value x;
    // A weak pointer watches the tween without keeping it alive. Once the inner block drops the
    // handle, the manager is the one owner left.
    std::weak_ptr<Tween> watch;
    {
        auto t = FloatTo(x, 1, 1);
        watch = t;
    }
    Step(0.5f);
    EXPECT_FALSE(watch.expired()); // still playing: the manager holds it
    Step(0.5f);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
